#include "forms/screen/sdl/renderer_frame.h"

#include <SDL_hints.h>
#include <SDL_render.h>

#include <vector>

namespace screen {

namespace {

class TextureFrame final : public RendererFrame {
public:
    TextureFrame(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
        : renderer_(renderer),
          texture_(texture),
          width_(width),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {}
    ~TextureFrame() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    TextureFrame(const TextureFrame&) = delete;
    TextureFrame& operator=(const TextureFrame&) = delete;

    std::uint32_t* pixels() override { return pixels_.data(); }

    void present(std::span<const SDL_Rect> changed) override {
        for (const SDL_Rect& rect : changed) {
            const std::uint32_t* from = pixels_.data() + static_cast<std::ptrdiff_t>(rect.y) * width_ + rect.x;
            SDL_UpdateTexture(texture_, &rect, from, width_ * 4);
        }
        // What a renderer presented is not kept: the whole texture is drawn again each time, over the whole
        // window in the display's own pixels.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<RendererFrame> RendererFrame::create(SDL_Window* window, int width, int height, std::string& reason) {
    // Nearest-neighbour: a pixel of the game stays a block of whole pixels of the display's.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        reason = SDL_GetError();
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::make_unique<TextureFrame>(renderer, texture, width, height);
}

}  // namespace screen
