// The window's hints on Linux: one binary runs on X11 or on Wayland, whichever SDL opened, and each hint goes to
// that one's (window_hints_x11.h, window_hints_wayland.h).

#include "forms/screen/sdl/window_hints.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "forms/screen/sdl/video_driver.h"
#include "forms/screen/sdl/window_hints_wayland.h"
#include "forms/screen/sdl/window_hints_x11.h"

namespace screen {

void before_opening_display(const char* driver) {
    // The user's own setting, read once, before it is ever changed here.
    static const std::optional<std::string> users = [] {
        const char* set = std::getenv("XCOMPOSEFILE");
        return set ? std::optional<std::string>(set) : std::nullopt;
    }();
    if (driver && std::strcmp(driver, "x11") == 0) setenv("XCOMPOSEFILE", "/dev/null", 1);
    else if (users) setenv("XCOMPOSEFILE", users->c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
}

void prepare_window([[maybe_unused]] SDL_Window* window) {
#if KORVANE_X11
    if (video_driver_is("x11")) x11::prepare_window(window);
#endif
}

void window_moved([[maybe_unused]] SDL_Window* window, [[maybe_unused]] int x, [[maybe_unused]] int y,
                  [[maybe_unused]] const SDL_Rect& monitor) {
#if KORVANE_X11
    if (video_driver_is("x11")) x11::window_moved(window, x, y, monitor);
#endif
}

// On Wayland the window is as large as the output in logical pixels, and its renderer draws at the output's own
// density.
Uint32 covering_flags() {
    const Uint32 high_density = video_driver_is("wayland") ? static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI) : 0u;
    return SDL_WINDOW_FULLSCREEN_DESKTOP | high_density;
}

bool draws_through_renderer(SDL_Window*) { return video_driver_is("wayland"); }

const char* preferred_video_driver() {
#if KORVANE_WAYLAND
    if (wayland::draws_at_higher_density()) return "wayland";
#endif
    return nullptr;
}

void after_present() {}

bool reads_exposures_itself() { return video_driver_is("x11"); }

std::vector<Rect> take_exposures([[maybe_unused]] unsigned long whole_frame_given) {
#if KORVANE_X11
    if (video_driver_is("x11")) return x11::take_exposures(whole_frame_given);
#endif
    return {};
}

void first_frame_coming([[maybe_unused]] SDL_Window* window) {
#if KORVANE_X11
    if (video_driver_is("x11")) x11::clear_window(window);
#endif
}

unsigned long next_request([[maybe_unused]] SDL_Window* window) {
#if KORVANE_X11
    if (video_driver_is("x11")) return x11::next_request(window);
#endif
    return 0;
}

bool pauses_while_hidden() { return false; }

}  // namespace screen
