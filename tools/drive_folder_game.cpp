// korvane_drive_folder, a build for the end-to-end tests and the benchmarks: the game's own assembly
// (app/run_game.h) and its own `sky`, except that the drive of its sound paths is the folder that
// KORVANE_DRIVE_FOLDER names instead of the file system's root, so that a test or a benchmark can put the end's
// wave files where the game looks for them. A file that the drive lacks is looked for in the game's own folders
// (app/sound_folders.h). It is never installed, and the game's own binary reads no such variable.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/run_game.h"
#include "app/sound_folders.h"
#include "forms/sound/sound.h"

int main() {
    const char* drive = std::getenv("KORVANE_DRIVE_FOLDER");
    if (drive == nullptr || *drive == '\0') {
        std::fprintf(stderr, "korvane_drive_folder: KORVANE_DRIVE_FOLDER names no folder\n");
        return 2;
    }
    app::run_game([root = std::filesystem::path(drive)] {
        auto sky = std::make_unique<game::Sky>();
        sky->play_sound = [root, folders = app::sound_folders()](const char* path, std::uint32_t flags) {
            return runtime::Long{sound::play_sound_on_drive(path, flags, root, folders)};
        };
        return sky;
    });
}
