#pragma once
// Where the end's wave files are looked for when the drive has none, and what the help says of their places.

#include <filesystem>
#include <string_view>
#include <vector>

namespace app {

// The game's folder, korvane/, in the user's data folder and then in each of the system's data folders, as the
// XDG base directories name them, read from the environment at the call: $XDG_DATA_HOME, or ~/.local/share when
// it is unset, empty or not absolute (none when HOME is not absolute either); then each absolute folder of
// $XDG_DATA_DIRS, or /usr/local/share and /usr/share when it is unset or empty. None on Windows, whose drive is
// real, and in the browser, whose file system holds the drive alone.
std::vector<std::filesystem::path> sound_folders();

// The paragraph of --help on the wave files' places, lines of at most 80 columns, ending with a newline.
std::string_view sound_files_help();

}  // namespace app
