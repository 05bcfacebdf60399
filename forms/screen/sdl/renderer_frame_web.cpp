// The page's SDL is built without its renderers: the canvas is the window's own surface.

#include "forms/screen/sdl/renderer_frame.h"

namespace screen {

std::unique_ptr<RendererFrame> RendererFrame::create(SDL_Window*, int, int, std::string& reason) {
    reason = "the page has no renderer";
    return nullptr;
}

}  // namespace screen
