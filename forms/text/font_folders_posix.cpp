// Where POSIX desktops keep fonts: the XDG data folders' fonts, the user's first, and the older ~/.fonts.

#include "forms/text/font_folders.h"

#include <cstdlib>
#include <string_view>

namespace text {

namespace fs = std::filesystem;

std::vector<std::filesystem::path> system_font_folders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home) {
        folders.emplace_back(fs::path(data_home) / "fonts");
    } else if (home && *home) {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
    }
    if (home && *home) folders.emplace_back(fs::path(home) / ".fonts");
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = data_dirs && *data_dirs ? data_dirs : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) folders.emplace_back(fs::path(dir) / "fonts");
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return folders;
}

// A Linux desktop's packages install the label's faces where the system keeps fonts.
std::vector<std::filesystem::path> own_font_folders() { return {}; }

}  // namespace text
