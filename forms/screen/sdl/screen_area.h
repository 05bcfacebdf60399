#pragma once
// What "the screen" is on the platform: on a desktop (screen_area_desktop.cpp) the primary monitor; in the browser
// (screen_area_web.cpp) the page's viewport.

#include <string>

#include <SDL_video.h>

#include "forms/screen/sdl/sdl_screen.h"

namespace screen {

// The screen's place and size on the display, at least `smallest` where the platform's screen can be drawn
// scaled (a page's); false with the reason when there is none.
bool read_screen_area(SDL_Rect& area, Size smallest, std::string& reason);

}  // namespace screen
