// A sound's path on POSIX systems: the drive is the root of the one file system.

#include "path_mapping.h"

namespace sound {

std::optional<std::filesystem::path> system_sound_file(std::string_view windows_path) {
    return map_drive_path(windows_path);
}

}  // namespace sound
