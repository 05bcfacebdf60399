// The wave files' folders on Windows: none, since the drive is real.

#include "app/sound_folders.h"

namespace app {

std::vector<std::filesystem::path> sound_folders() { return {}; }

std::string_view sound_files_help() {
    return R"(The end plays c:\asound\yehh.wav when the earth is saved and c:\asound\haga.wav
when it is lost, or a built-in chime when the file is missing or cannot be
played.
)";
}

}  // namespace app
