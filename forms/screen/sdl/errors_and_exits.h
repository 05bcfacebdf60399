#pragma once
// How the program fails and ends on the platform: the displays it will not try, the line that says why none
// opened, where its reports go beside standard error, what ends it when the display is lost, and what becomes of
// the window when the game ends. Windows' (errors_and_exits_windows.cpp) and the browser's
// (errors_and_exits_web.cpp) are their own; everywhere else Linux's hold (errors_and_exits_linux.cpp), which ask
// X11 or Wayland, whichever SDL opened, where the build has them.

#include <SDL_video.h>

#include <string>

namespace screen {

// Whether SDL's video driver `driver`, which shows a display (not SDL's offscreen or dummy drivers), is worth
// trying where SDL's order lists it: on Linux neither the console's evdev nor, without WAYLAND_DISPLAY, Wayland,
// whose library would try a default socket and print its own complaint.
bool worth_trying(const char* driver);

// Whether the display that SDL's video driver `driver` is about to open can run the game, asked before SDL opens
// it; false with a one-line reason where it cannot (a Wayland compositor without a seat, which SDL 2.26 would
// crash on).
bool display_can_run_game(const char* driver, std::string& reason);

// The report's line when no display opened, `reason` being the first driver's: on Linux it names the display that
// DISPLAY names, or says that none is set.
std::string display_not_opened(const std::string& reason);

// Makes the loss of the X display (the server killed, the connection cut) end the program with status 1 and one
// line on standard error, instead of Xlib's several lines. Called after SDL has opened the display.
void end_when_display_is_lost();

// Whether the window's display has gone away: SDL then sends a quit that nobody asked for.
bool display_was_lost(SDL_Window* window);

// Whether a report that ends the program is shown in a message box as well as written to standard error: on
// Windows, whose GUI programs have no console.
bool reports_need_a_message_box();

// Whether the window is left as it stands when the game ends, its last frame on show, rather than closed: in the
// browser, where the page has no desktop to return to.
bool window_outlives_game();

}  // namespace screen
