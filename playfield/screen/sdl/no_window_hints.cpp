#include "window_hints.h"

namespace screen {

// SDL's own window is all there is: fullscreen, borderless, skip-taskbar and the black background come from SDL
// alone.
void prepare_window(SDL_Window*) {}

void end_when_display_is_lost() {}

}  // namespace screen
