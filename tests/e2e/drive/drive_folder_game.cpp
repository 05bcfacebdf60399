// The test build korvane_drive_folder: the game's own assembly (app/run_game.h) and its own `sky`, except that
// the drive of its sound paths is the folder that KORVANE_TEST_DRIVE names instead of the file system's root, so
// that an end-to-end test can put the end's wave files where the game looks for them. The game's own binary
// reads no such variable.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/run_game.h"
#include "playfield/sound/sound.h"

int main() {
    const char* drive = std::getenv("KORVANE_TEST_DRIVE");
    if (drive == nullptr || *drive == '\0') {
        std::fprintf(stderr, "korvane_drive_folder: KORVANE_TEST_DRIVE names no folder\n");
        return 2;
    }
    app::run_game([root = std::filesystem::path(drive)] {
        auto sky = std::make_unique<game::Sky>();
        sky->play_sound = [root](const char* path, std::uint32_t flags) {
            return runtime::Long{sound::play_sound_on_drive(path, flags, root)};
        };
        return sky;
    });
}
