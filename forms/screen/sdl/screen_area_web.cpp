// The page is the screen: its viewport, in CSS pixels, is the area of the game (SDL would report the whole
// display), and the window is the page's canvas, never the browser's fullscreen, which a page may ask for only
// on a click. A viewport smaller than the program needs (a phone's) gives it a larger screen of the same shape.
// The page shows the canvas scaled to fit its viewport, then and after any resize, in whole device pixels
// (Module.fitScreen in the page's shell): that is done before SDL makes its window, so that SDL sees the canvas
// sized by the page and maps the pointer and touches through that scale.

#include "forms/screen/sdl/screen_area.h"

#include <emscripten.h>

namespace screen {

namespace {

EM_JS(int, viewport_width, (), { return Math.floor(document.documentElement.clientWidth || window.innerWidth); });
EM_JS(int, viewport_height, (), { return Math.floor(document.documentElement.clientHeight || window.innerHeight); });
EM_JS(void, show_screen_scaled, (int width, int height), {
    if (typeof Module.fitScreen == 'function') Module.fitScreen(width, height);
});

}  // namespace

bool read_screen_area(SDL_Rect& area, Size smallest, std::string& reason) {
    const Size viewport{viewport_width(), viewport_height()};
    if (viewport.width <= 0 || viewport.height <= 0) {
        reason = "the page has no viewport";
        return false;
    }
    const Size screen = scaled_to_fit(viewport, smallest);
    area = {0, 0, screen.width, screen.height};
    show_screen_scaled(screen.width, screen.height);
    return true;
}

}  // namespace screen
