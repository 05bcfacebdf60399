#include "forms/screen/sdl/window_hints.h"

#include <SDL.h>

namespace screen {

// SDL's window is all there is: borderless, and no taskbar button (SDL makes a skip-taskbar window a tool
// window).
//
// The program is aware of each monitor's DPI (its manifest says so, and SDL declares it again where the manifest
// was not read), so Windows never stretches its window. SDL's DPI scaling then gives the monitors, the window and
// the mouse in logical pixels, the monitor's pixels divided by its scale: the game's screen is the one a
// program that knows nothing of scaling sees, and its frame reaches the monitor's pixels through a renderer, by
// nearest neighbour (renderer_frame.h).
void before_opening_display(const char*) { SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1"); }

void prepare_window(SDL_Window*) {}

void window_moved(SDL_Window*, int, int, const SDL_Rect&) {}

// Not maximized: a maximized window keeps clear of the taskbar, and the game covers the whole primary monitor,
// which the window's place and size already are.
Uint32 covering_flags() { return 0; }

// A window's pixels reach the screen only while its messages are read. The end's busy pause reads none, so what
// was just presented (the end's message) would not be seen until the sound had played. The messages are read
// into SDL's queue here and handled, if ever, where the loop reads its events: none is handled during the end.
void after_present() { SDL_PumpEvents(); }

bool reads_exposures_itself() { return false; }

std::vector<Rect> take_exposures(unsigned long) { return {}; }

void first_frame_coming(SDL_Window*) {}

unsigned long next_request(SDL_Window*) { return 0; }

bool pauses_while_hidden() { return false; }

// At 100 % the window's surface is the frame; on a scaled monitor the window has more pixels than the game's
// screen, and the frame is scaled up to them.
bool draws_through_renderer(SDL_Window* window) {
    int width = 0, height = 0, pixels_across = 0, pixels_down = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixels_across, &pixels_down);
    return pixels_across > width || pixels_down > height;
}

const char* preferred_video_driver() { return nullptr; }

}  // namespace screen
