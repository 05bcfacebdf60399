#include "forms/screen/sdl/screen_area.h"

#include <SDL.h>

namespace screen {

// SDL lists the primary monitor first.
// A monitor is the size it is: the window covers it, whatever the program would need.
bool read_screen_area(SDL_Rect& area, Size, std::string& reason) {
    if (SDL_GetDisplayBounds(0, &area) == 0 && area.w > 0 && area.h > 0) return true;
    reason = SDL_GetError();
    return false;
}

}  // namespace screen
