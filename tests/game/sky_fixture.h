#pragma once
// `sky` on a headless screen, driven by hand the way the event loop drives it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/runtime/errors.h"
#include "forms/screen/headless_screen.h"
#include "game/sky.h"

namespace game_test {

// A headless screen of the given pixel size with `sky` attached; no sound is played and the pause is not counted
// unless a test asks for it.
struct SkyOnScreen {
    explicit SkyOnScreen(int width_px = 1035, int height_px = 844, int left_px = 0, int top_px = 0)
        : screen(width_px, height_px, left_px, top_px) {
        sky.attach(screen, typeface);
        sky.play_sound = [this](const char* path, std::uint32_t flags) {
            sounds.push_back(path);
            sound_flags.push_back(flags);
            return runtime::Long{1};
        };
        sky.pause = [this](runtime::Long passes) { pauses.push_back(passes); };
    }

    // Runs Load and the paint that follows it, as start-up does.
    void load() {
        sky.Form_Load();
        sky.paint();
    }

    // One event of the timer, as the loop delivers it: the handler, then a paint.
    void tick() {
        sky.Timer1_Timer();
        sky.paint();
    }
    void star_frame() {
        sky.Timer3_Timer();
        sky.paint();
    }

    screen::HeadlessScreen screen;
    runtime::NoTypeface typeface;
    game::Sky sky;
    std::vector<std::string> sounds;
    std::vector<std::uint32_t> sound_flags;
    std::vector<runtime::Long> pauses;
};

// Runs f and reports whether it quit the program.
template <typename F>
bool quits(F&& f) {
    try {
        f();
    } catch (const runtime::QuitRequest&) {
        return true;
    }
    return false;
}

}  // namespace game_test
