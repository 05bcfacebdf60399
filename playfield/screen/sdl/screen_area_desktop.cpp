#include "screen_area.h"

#include <SDL.h>

namespace screen {

// SDL lists the primary monitor first.
bool read_screen_area(SDL_Rect& area, std::string& reason) {
    if (SDL_GetDisplayBounds(0, &area) == 0 && area.w > 0 && area.h > 0) return true;
    reason = SDL_GetError();
    return false;
}

bool window_outlives_game() { return false; }

}  // namespace screen
