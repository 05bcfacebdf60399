// The real window on SDL's dummy video driver: a window that cannot be drawn into ends the run with one line and
// status 1 before any game is played, rather than a whole game that nobody sees.

#include "playfield/screen/sdl/sdl_screen.h"

#include "playfield/runtime/event_loop.h"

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

}  // namespace
