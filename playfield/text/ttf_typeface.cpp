#include "ttf_typeface.h"

#include <SDL.h>

#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "font_libraries.h"
#include "playfield/platform/release_memory.h"

namespace text {

namespace {

// The screen the designed sizes assume: 96 dots to the inch, 15 twips to the pixel.
constexpr unsigned k_dpi = 96;

// The coverage of a rendered line: its alpha, whatever format SDL_ttf gave it in.
runtime::TextMask mask_of(SDL_Surface* line) {
    SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? line
                            : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    runtime::TextMask mask;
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
    }
    if (argb != line) SDL_FreeSurface(argb);
    return mask;
}

// SDL_ttf started for one render, with the request's font open; both are closed when it ends.
class OpenFont {
public:
    OpenFont(const TtfFunctions& ttf, const FontFace& face, const runtime::FontRequest& request) : ttf_(ttf) {
        if (ttf_.TTF_Init() != 0) {
            std::fprintf(stderr, "korvane: cannot start the font renderer: %s\n", TTF_GetError());
            return;
        }
        started_ = true;
        font_ = ttf_.TTF_OpenFontIndexDPI(face.file.c_str(), request.points, face.index, k_dpi, k_dpi);
        if (!font_) {
            std::fprintf(stderr, "korvane: cannot open the font %s: %s\n", face.file.c_str(), TTF_GetError());
            return;
        }
        // Only the styles the face lacks are synthesised; a real bold italic face is drawn as it is.
        int style = TTF_STYLE_NORMAL;
        if (request.bold && !face.bold) style |= TTF_STYLE_BOLD;
        if (request.italic && !face.italic) style |= TTF_STYLE_ITALIC;
        ttf_.TTF_SetFontStyle(font_, style);
    }
    ~OpenFont() {
        if (font_) ttf_.TTF_CloseFont(font_);
        if (started_) ttf_.TTF_Quit();
    }
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;

    TTF_Font* font() const { return font_; }

private:
    const TtfFunctions& ttf_;
    bool started_ = false;
    TTF_Font* font_ = nullptr;
};

}  // namespace

struct TtfTypeface::Fonts {
    std::unique_ptr<FaceFinder> finder;
    // The face found for each request; an empty file remembers that the request has none, so it is looked for
    // once.
    std::map<std::tuple<std::string, int, bool, bool>, FontFace> found;
    // A font that could not be opened, or a renderer that could not be had, is not tried again.
    std::map<std::tuple<std::string, int, bool, bool>, bool> failed;
    bool renderer_missing = false;

    const FontFace& face_for(const runtime::FontRequest& request) {
        const auto key = std::make_tuple(request.family, request.points, request.bold, request.italic);
        if (const auto it = found.find(key); it != found.end()) return it->second;
        FontFace& face = found[key] = finder->find(request);
        if (face.file.empty())
            std::fprintf(stderr, "korvane: no font found for \"%s\"; the label shows no text\n", request.family.c_str());
        return face;
    }

    runtime::TextMask render(const runtime::FontRequest& request, const std::string& text) {
        const auto key = std::make_tuple(request.family, request.points, request.bold, request.italic);
        if (renderer_missing || failed[key]) return {};
        const FontFace& face = face_for(request);
        if (face.file.empty()) return {};
        const FontLibrary<TtfFunctions> ttf;
        if (!ttf) {
            std::fprintf(stderr, "korvane: cannot load the font renderer (SDL_ttf); the label shows no text\n");
            renderer_missing = true;
            return {};
        }
        runtime::TextMask mask;
        {
            const OpenFont open(*ttf, face, request);
            if (!open.font()) {
                failed[key] = true;
                return {};
            }
            mask.height = ttf->TTF_FontHeight(open.font());
            if (!text.empty()) {  // else a line with nothing on it
                SDL_Surface* line = ttf->TTF_RenderUTF8_Blended(open.font(), text.c_str(), SDL_Color{255, 255, 255, 255});
                mask = line ? mask_of(line) : runtime::TextMask{};
                if (line) SDL_FreeSurface(line);
            }
        }
        return mask;
    }
};

TtfTypeface::TtfTypeface(std::unique_ptr<FaceFinder> finder) : fonts_(std::make_unique<Fonts>()) {
    fonts_->finder = std::move(finder);
}
TtfTypeface::~TtfTypeface() = default;

runtime::TextMask TtfTypeface::render(const runtime::FontRequest& font, const std::string& text) {
    runtime::TextMask mask = fonts_->render(font, text);
    // The renderer and the font library are gone by now; what they allocated goes back to the system.
    platform::release_free_memory();
    return mask;
}

}  // namespace text
