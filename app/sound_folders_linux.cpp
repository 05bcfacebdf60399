// The wave files' folders on Linux: the XDG base directories' data folders.

#include "app/sound_folders.h"

#include <cstdlib>
#include <string>

namespace app {

namespace {

namespace fs = std::filesystem;

// A variable's value, empty when it is unset.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from the null that getenv returns for an unset variable.
    return value ? value : "";
}

}  // namespace

std::vector<fs::path> sound_folders() {
    std::vector<fs::path> folders;
    fs::path data_home = variable("XDG_DATA_HOME");
    // An empty path is not absolute, so unset, empty and relative values all fall back to HOME
    // here.
    if (!data_home.is_absolute()) {
        const fs::path home = variable("HOME");
        data_home = home.is_absolute() ? home / ".local/share" : fs::path();
    }
    if (!data_home.empty()) folders.push_back(data_home / "korvane");

    std::string data_dirs = variable("XDG_DATA_DIRS");
    if (data_dirs.empty()) data_dirs = "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    // With `<=` an empty last field is still visited, then dropped as not absolute. For "/a::b",
    // size 5, the fields are "/a", "" and "b": only /a/korvane is added, and start reaches 6,
    // which ends the loop.
    while (start <= data_dirs.size()) {
        std::size_t end = data_dirs.find(':', start);
        if (end == std::string::npos) end = data_dirs.size();
        const fs::path folder = data_dirs.substr(start, end - start);
        if (folder.is_absolute()) folders.push_back(folder / "korvane");
        start = end + 1;
    }
    return folders;
}

// The order and default folders told here repeat what sound_folders builds, so a change to either
// needs the same change in the other.
std::string_view sound_files_help() {
    return R"(The end plays yehh.wav when the earth is saved and haga.wav when it is lost:
the first found of /asound/, then ~/.local/share/korvane/ (or, where it is set,
$XDG_DATA_HOME/korvane/), then the korvane/ folder of each of $XDG_DATA_DIRS
(by default /usr/local/share/ and /usr/share/), each name matched without
regard to case. Where none is found, or the one found cannot be played, a
built-in chime plays.
)";
}

}  // namespace app
