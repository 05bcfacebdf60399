#pragma once
// The frame presented through an SDL renderer, where the window has no surface of its own to draw into (SDL's
// Wayland driver has no window framebuffer): the runtime composes into a frame of ours, the changed rectangles go
// into a streaming texture, and the texture is drawn over the whole window at every present. Its pixels reach the
// display's by nearest-neighbour scaling, so that at an integer scale each of the game's pixels is a whole block.

#include <SDL_rect.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace screen {

class RendererFrame {
public:
    virtual ~RendererFrame() = default;
    // width * height pixels of 0x00RRGGBB, row by row.
    virtual std::uint32_t* pixels() = 0;
    virtual void present(std::span<const SDL_Rect> changed) = 0;

    // The frame for the window at the game's size; nullptr with a one-line reason where no renderer can be had
    // (the browser's build has none).
    static std::unique_ptr<RendererFrame> create(SDL_Window* window, int width, int height, std::string& reason);
};

}  // namespace screen
