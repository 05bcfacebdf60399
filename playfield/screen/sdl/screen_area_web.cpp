// The page is the screen: its viewport, in CSS pixels, is the area of the game (SDL would report the whole
// display), and the window is the page's canvas at that size, never the browser's fullscreen, which a page may ask
// for only on a click.

#include "screen_area.h"

#include <emscripten.h>

namespace screen {

namespace {

EM_JS(int, viewport_width, (), { return Math.floor(document.documentElement.clientWidth || window.innerWidth); });
EM_JS(int, viewport_height, (), { return Math.floor(document.documentElement.clientHeight || window.innerHeight); });

}  // namespace

bool read_screen_area(SDL_Rect& area, std::string& reason) {
    area = {0, 0, viewport_width(), viewport_height()};
    if (area.w > 0 && area.h > 0) return true;
    reason = "the page has no viewport";
    return false;
}

// The page has no desktop to return to: the canvas keeps the last frame, the end's message, after the game.
bool window_outlives_game() { return true; }

}  // namespace screen
