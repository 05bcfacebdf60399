// A sound's path on POSIX systems: the drive is the root of the one file system.

#include "forms/sound/path_mapping.h"

namespace sound {

std::optional<std::filesystem::path> system_sound_file(std::string_view windows_path,
                                                       const std::vector<std::filesystem::path>& folders) {
    return find_sound_file(windows_path, "/", folders);
}

}  // namespace sound
