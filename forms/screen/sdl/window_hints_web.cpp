// The browser's window is the page's canvas: no window manager to ask, and a frame reaches the display only when
// the program gives the page back to the browser.

#include "forms/screen/sdl/window_hints.h"

#include <emscripten.h>

namespace screen {

void before_opening_display(const char*) {}

void prepare_window(SDL_Window*) {}

void window_moved(SDL_Window*, int, int, const SDL_Rect&) {}

// The canvas is made at the viewport's size, which is all the screen there is.
Uint32 covering_flags() { return 0; }

// A frame presented outside the event loop's wait (the end's message, before its pause and its sound) would be
// painted late, or never: the yield lets the browser paint; events that come meanwhile wait in SDL's queue.
void after_present() { emscripten_sleep(0); }

bool reads_exposures_itself() { return false; }

std::vector<Rect> take_exposures(unsigned long) { return {}; }

void first_frame_coming(SDL_Window*) {}

unsigned long next_request(SDL_Window*) { return 0; }

bool pauses_while_hidden() { return true; }

bool draws_through_renderer(SDL_Window*) { return false; }

const char* preferred_video_driver() { return nullptr; }

}  // namespace screen
