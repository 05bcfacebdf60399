#include "forms/screen/sdl/window_hints.h"

namespace screen {

// SDL's own window is all there is: fullscreen, borderless, skip-taskbar and the black background come from SDL
// alone.
void before_opening_display(const char*) {}

void prepare_window(SDL_Window*) {}

void window_moved(SDL_Window*, int, int, const SDL_Rect&) {}

Uint32 covering_flags() { return SDL_WINDOW_FULLSCREEN_DESKTOP; }

void after_present() {}

bool reads_exposures_itself() { return false; }

std::vector<Rect> take_exposures(unsigned long) { return {}; }

void first_frame_coming(SDL_Window*) {}

unsigned long next_request(SDL_Window*) { return 0; }

bool pauses_while_hidden() { return false; }

bool draws_through_renderer(SDL_Window*) { return false; }

const char* preferred_video_driver() { return nullptr; }

}  // namespace screen
