// The wave files' folders in the browser: none, since the page's file system holds the drive alone.

#include "app/sound_folders.h"

namespace app {

std::vector<std::filesystem::path> sound_folders() { return {}; }

std::string_view sound_files_help() {
    return R"(The end plays /asound/yehh.wav when the earth is saved and /asound/haga.wav
when it is lost (each name matched without regard to case), or a built-in
chime when the file is missing.
)";
}

}  // namespace app
