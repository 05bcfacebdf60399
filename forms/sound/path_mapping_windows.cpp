// A sound's path on Windows: the path as given, made wide from the ANSI code page, as the system's own ...A
// calls read it.

#include "forms/sound/path_mapping.h"

#include <limits>
#include <string>

#include <windows.h>

namespace sound {

std::optional<std::filesystem::path> system_sound_file(std::string_view windows_path,
                                                       const std::vector<std::filesystem::path>&) {
    if (windows_path.empty() || windows_path.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const int size = static_cast<int>(windows_path.size());
    const int wide_size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, windows_path.data(), size, nullptr, 0);
    if (wide_size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, windows_path.data(), size, wide.data(), wide_size) !=
        wide_size)
        return std::nullopt;
    return std::filesystem::path(std::move(wide));
}

}  // namespace sound
