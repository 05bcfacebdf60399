#pragma once
// What "the screen" is on the platform, and what becomes of the window when the game ends. On a desktop
// (screen_area_desktop.cpp) the screen is the primary monitor and the window closes with the game; in the browser
// (screen_area_web.cpp) the screen is the page's viewport, and the window, the page's canvas, stays.

#include <string>

#include <SDL_video.h>

#include "forms/screen/sdl/sdl_screen.h"

namespace screen {

// The screen's place and size on the display, at least `smallest` where the platform's screen can be drawn
// scaled (a page's); false with the reason when there is none.
bool read_screen_area(SDL_Rect& area, Size smallest, std::string& reason);

// Whether the window is left as it stands when the game ends, its last frame on show, rather than closed.
bool window_outlives_game();

}  // namespace screen
