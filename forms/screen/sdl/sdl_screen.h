#pragma once
// The real screen: one borderless fullscreen window covering the primary monitor, drawn through its own surface.

#include <memory>
#include <stdexcept>
#include <string>

#include "forms/screen/screen.h"

struct SDL_Surface;
struct SDL_Window;

namespace screen {

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The size of that shape scaled up by one factor, the least that makes both sides at least the smallest's (at
// least the size itself).
Size scaled_to_fit(Size size, Size smallest);

// How the window's own surface is had: SDL_GetWindowSurface, unless a test stands in for it.
using WindowSurfaceGetter = SDL_Surface* (*)(SDL_Window* window);

struct SdlScreenOptions {
    std::string title;
    const PointerImage* pointer = nullptr;  // black where opaque; the system pointer when null
    WindowSurfaceGetter window_surface = nullptr;
    // The smallest screen the program can be used on. Where the screen is a page's viewport smaller than this,
    // the program is given a larger screen of the viewport's shape, drawn scaled down to the viewport; a desktop's
    // monitor is taken as it is.
    Size smallest = {0, 0};
    // Whether a report that ends the game is shown in a message box too, where the platform's users look for one
    // (reports_need_a_message_box): not under an X server without a window manager, where SDL's box is modal and
    // waits for a click that never comes.
    bool message_boxes = true;
};

// A window that cannot be drawn into: no game is played that nobody could see. Thrown when a frame is asked of
// the screen and its window has no surface; what() is the report's line, without the program's name.
class UndrawableWindow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The display went away under the game (a Wayland compositor that ended): thrown when the next event is read.
class LostDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens the window, hidden until show(); nullptr with a one-line reason in error when it cannot (no display). Its
// first frame throws UndrawableWindow where the window has no surface to draw into.
std::unique_ptr<Screen> open_sdl_screen(const SdlScreenOptions& options, std::string& error);

// Shows the report of a screen that could not be opened where the platform's users look for it, beside the line
// on standard error that the caller writes: in a message box on Windows; nowhere else.
void report_unopened_screen(const std::string& title, const std::string& report);

}  // namespace screen
