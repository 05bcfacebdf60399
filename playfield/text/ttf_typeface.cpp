#include "ttf_typeface.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace text {

namespace {

// The screen the designed sizes assume: 96 dots to the inch, 15 twips to the pixel.
constexpr unsigned k_dpi = 96;

}  // namespace

struct TtfTypeface::Fonts {
    std::unique_ptr<FaceFinder> finder;
    bool ttf_started = false;
    bool ttf_failed = false;
    // One opened font per request; a null font remembers that the request has none, so it is looked for once.
    std::map<std::tuple<std::string, int, bool, bool>, TTF_Font*> opened;

    ~Fonts() {
        for (auto& [request, font] : opened)
            if (font) TTF_CloseFont(font);
        if (ttf_started) TTF_Quit();
    }

    bool start() {
        if (ttf_started) return true;
        if (ttf_failed) return false;
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "korvane: cannot start the font renderer: %s\n", TTF_GetError());
            ttf_failed = true;
            return false;
        }
        ttf_started = true;
        return true;
    }

    TTF_Font* font_for(const runtime::FontRequest& request) {
        const auto key = std::make_tuple(request.family, request.points, request.bold, request.italic);
        if (const auto it = opened.find(key); it != opened.end()) return it->second;
        TTF_Font*& font = opened[key];
        if (!start()) return font = nullptr;
        const FontFace face = finder->find(request);
        if (face.file.empty()) {
            std::fprintf(stderr, "korvane: no font found for \"%s\"; the label shows no text\n", request.family.c_str());
            return font = nullptr;
        }
        font = TTF_OpenFontIndexDPI(face.file.c_str(), request.points, face.index, k_dpi, k_dpi);
        if (!font) {
            std::fprintf(stderr, "korvane: cannot open the font %s: %s\n", face.file.c_str(), TTF_GetError());
            return nullptr;
        }
        // Only the styles the face lacks are synthesised; a real bold italic face is drawn as it is.
        int style = TTF_STYLE_NORMAL;
        if (request.bold && !face.bold) style |= TTF_STYLE_BOLD;
        if (request.italic && !face.italic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
        return font;
    }
};

TtfTypeface::TtfTypeface(std::unique_ptr<FaceFinder> finder) : fonts_(std::make_unique<Fonts>()) {
    fonts_->finder = std::move(finder);
}
TtfTypeface::~TtfTypeface() = default;

runtime::TextMask TtfTypeface::render(const runtime::FontRequest& font, const std::string& text) {
    TTF_Font* ttf = fonts_->font_for(font);
    if (!ttf) return {};
    runtime::TextMask mask;
    mask.height = TTF_FontHeight(ttf);
    if (text.empty()) return mask;  // a line with nothing on it

    SDL_Surface* line = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) return {};
    SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? line
                            : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(line);
        return {};
    }
    if (SDL_LockSurface(argb) == 0) {
        mask.width = argb->w;
        mask.height = argb->h;
        mask.coverage.resize(static_cast<std::size_t>(argb->w) * argb->h);
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                mask.coverage[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
    } else {
        mask = {};
    }
    if (argb != line) SDL_FreeSurface(argb);
    SDL_FreeSurface(line);
    return mask;
}

}  // namespace text
