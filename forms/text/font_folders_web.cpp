// In the browser the page carries its fonts: the build puts the label's faces in one folder of the page's own
// file system.

#include "forms/text/font_folders.h"

namespace text {

std::vector<std::filesystem::path> system_font_folders() { return {"/fonts"}; }

std::vector<std::filesystem::path> own_font_folders() { return {}; }

}  // namespace text
