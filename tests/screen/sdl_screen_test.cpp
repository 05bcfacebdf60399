// The real window on SDL's dummy video driver: a window that cannot be drawn into ends the run with one line and
// status 1 before any game is played, rather than a whole game that nobody sees.

#include "forms/screen/sdl/sdl_screen.h"

#include "forms/runtime/event_loop.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>

namespace {

SDL_Surface* no_surface(SDL_Window*) {
    SDL_SetError("this window has no framebuffer");
    return nullptr;
}

class Blank final : public runtime::Form {
public:
    void Form_Load() override { ++loads; }
    int loads = 0;
};

std::unique_ptr<screen::Screen> dummy_screen(screen::WindowSurfaceGetter surface) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    auto opened = screen::open_sdl_screen({"Korvane", nullptr, surface}, error);
    if (!opened) ADD_FAILURE() << error;
    return opened;
}

TEST(SdlScreen, AWindowWithoutASurfaceEndsTheRunWithOneLineAndStatusOne) {
    const auto screen = dummy_screen(no_surface);
    ASSERT_TRUE(screen);
    Blank form;
    runtime::NoTypeface typeface;
    std::ostringstream errors;
    EXPECT_EQ(runtime::run(form, *screen, typeface, errors), 1);
    EXPECT_EQ(errors.str(), "korvane: cannot draw into the window: this window has no framebuffer\n");
    EXPECT_EQ(form.loads, 1) << "the window is drawn after Load";
}

TEST(SdlScreen, AWindowWithItsSurfaceIsDrawnInto) {
    const auto screen = dummy_screen(nullptr);
    ASSERT_TRUE(screen);
    Blank form;
    runtime::NoTypeface typeface;
    EXPECT_NO_THROW(runtime::start(form, *screen, typeface));
    const screen::Frame frame = screen->frame();
    ASSERT_NE(frame.pixels, nullptr);
    EXPECT_EQ(frame.width, screen->width());
}

// A page's viewport smaller than the game needs gives a larger screen of the viewport's shape; a large enough one
// is taken as it is.
TEST(ScaledToFit, ScalesTheShapeUpByOneFactorUntilBothSidesAreLargeEnough) {
    const screen::Size smallest{824, 708};
    const struct {
        screen::Size viewport, expected;
    } cases[] = {
        {{1280, 720}, {1280, 720}},  // large enough
        {{824, 708}, {824, 708}},    // exactly
        {{390, 844}, {824, 1784}},   // a phone upright: the width decides (844 x 824 / 390, rounded up)
        {{844, 390}, {1533, 708}},   // sideways: the height decides (844 x 708 / 390 = 1532.2)
        {{1024, 600}, {1209, 708}},  // only too low
        {{800, 1280}, {824, 1319}},  // only too narrow (1280 x 824 / 800 = 1318.4)
        {{412, 354}, {824, 708}},    // half the smallest: twice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewport.width) + "x" + std::to_string(c.viewport.height));
        const screen::Size got = screen::scaled_to_fit(c.viewport, smallest);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_GE(got.width, smallest.width);
        EXPECT_GE(got.height, smallest.height);
    }
}

}  // namespace
