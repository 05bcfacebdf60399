#pragma once
// Where a platform keeps fonts, for the face finder over font folders: one file a platform (font_folders_*.cpp).

#include <filesystem>
#include <vector>

namespace text {

// Where this platform keeps the user's fonts and the system's, the user's first.
std::vector<std::filesystem::path> system_font_folders();

// The faces the program carries itself, for a system that has none of the label's (the Windows zip's fonts
// folder beside the exe); none where the platform's own are always there.
std::vector<std::filesystem::path> own_font_folders();

}  // namespace text
