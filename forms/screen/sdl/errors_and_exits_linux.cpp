// How the program fails and ends on Linux, where one binary runs on X11 or on Wayland, whichever SDL opened (and
// on any other system without a seam of its own, where neither is built in).

#include "forms/screen/sdl/errors_and_exits.h"

#include <cstdlib>
#include <cstring>

#include "forms/platform/printable.h"
#include "forms/screen/sdl/video_driver.h"
#include "forms/screen/sdl/window_hints_wayland.h"
#include "forms/screen/sdl/window_hints_x11.h"

namespace screen {

bool worth_trying(const char* driver) {
    if (std::strcmp(driver, "evdev") == 0) return false;
    if (std::strcmp(driver, "wayland") == 0) return std::getenv("WAYLAND_DISPLAY") != nullptr;
    return true;
}

bool display_can_run_game([[maybe_unused]] const char* driver, [[maybe_unused]] std::string& reason) {
#if KORVANE_WAYLAND
    if (driver && std::strcmp(driver, "wayland") == 0) return wayland::compositor_can_run_game(reason);
#endif
    return true;
}

std::string display_not_opened(const std::string& reason) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return "cannot open the display " + platform::quoted(display) + ": " + reason;
    if (!std::getenv("WAYLAND_DISPLAY")) return "cannot open the display (DISPLAY is not set): " + reason;
    return "cannot open the display: " + reason;
}

void end_when_display_is_lost() {
#if KORVANE_X11
    if (video_driver_is("x11")) x11::end_when_display_is_lost();
#endif
}

bool display_was_lost([[maybe_unused]] SDL_Window* window) {
#if KORVANE_WAYLAND
    if (video_driver_is("wayland")) return wayland::display_was_lost(window);
#endif
    return false;
}

bool reports_need_a_message_box() { return false; }

bool window_outlives_game() { return false; }

}  // namespace screen
