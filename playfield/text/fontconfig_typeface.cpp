#include "fontconfig_typeface.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace text {

namespace {

// The screen the designed sizes assume: 96 dots to the inch, 15 twips to the pixel.
constexpr unsigned k_dpi = 96;

// Installed stand-ins for families that are often missing: the first one installed is used.
struct StandIn {
    std::string_view family;
    std::string_view stand_in;
};
constexpr std::array k_stand_ins{StandIn{"Comic Sans MS", "Comic Neue"}};

constexpr std::string_view k_any_sans = "sans-serif";

template <typename T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

bool same_family(const char* a, std::string_view b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a), reinterpret_cast<const FcChar8*>(std::string(b).c_str())) == 0;
}

// Every family name a pattern carries: a face may list several (localised names, a family and its subfamily).
std::vector<std::string> families_of(const FcPattern* pattern) {
    std::vector<std::string> names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        names.emplace_back(reinterpret_cast<const char*>(name));
    return names;
}

// A face SDL_ttf can draw at any size, with what it really is; nothing for bitmap fonts and fontless patterns.
std::optional<FontFace> face_of(const FcPattern* font) {
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file || !*file) return std::nullopt;
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
    const auto families = families_of(font);
    if (!families.empty()) face.family = families.front();
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    face.bold = weight >= FC_WEIGHT_BOLD;
    face.italic = slant != FC_SLANT_ROMAN;  // an oblique face serves for italic
    return face;
}

Pattern pattern_for(std::string_view family, bool bold, bool italic) {
    Pattern pattern{FcPatternCreate()};
    if (!pattern) return pattern;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The best face whose family one of `families` names. fontconfig always answers with some font, so a face of
// another family does not count. Among the faces of the family, one that really has the styles asked for wins
// over one the renderer would have to embolden or slant.
std::optional<FontFace> best_face(const FcPattern* pattern, const std::vector<std::string>& families, bool bold,
                                  bool italic) {
    FcResult result = FcResultNoMatch;
    const FontSet sorted{FcFontSort(nullptr, const_cast<FcPattern*>(pattern), FcFalse, nullptr, &result)};
    if (!sorted) return std::nullopt;
    std::optional<FontFace> best;
    int best_score = -1;
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        bool named = false;
        for (const auto& name : families_of(font))
            for (const auto& wanted : families) named = named || same_family(name.c_str(), wanted);
        if (!named) continue;
        auto face = face_of(font);
        if (!face) continue;
        const int score = (bold && face->bold) + (italic && face->italic);
        if (score == bold + italic) return face;
        // Sorted order breaks ties: fontconfig's nearest face first.
        if (score > best_score) best = std::move(face), best_score = score;
    }
    return best;
}

std::optional<FontFace> face_of_family(std::string_view family, bool bold, bool italic) {
    const Pattern pattern = pattern_for(family, bold, italic);
    if (!pattern) return std::nullopt;
    return best_face(pattern.get(), {std::string(family)}, bold, italic);
}

// Any face of the families fontconfig's configuration lists for the generic sans.
std::optional<FontFace> face_of_any_sans(bool bold, bool italic) {
    const Pattern pattern = pattern_for(k_any_sans, bold, italic);
    if (!pattern) return std::nullopt;
    return best_face(pattern.get(), families_of(pattern.get()), bold, italic);
}

// Whatever fontconfig matches at all, for a machine without a single sans.
std::optional<FontFace> face_of_any_font(bool bold, bool italic) {
    const Pattern pattern = pattern_for(k_any_sans, bold, italic);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    const Pattern match{FcFontMatch(nullptr, pattern.get(), &result)};
    if (!match) return std::nullopt;
    return face_of(match.get());
}

}  // namespace

FontFace find_font_face(const runtime::FontRequest& font) {
    if (!FcInit()) return {};
    if (!font.family.empty()) {
        if (auto face = face_of_family(font.family, font.bold, font.italic)) return *face;
        for (const auto& entry : k_stand_ins) {
            if (!same_family(font.family.c_str(), entry.family)) continue;
            if (auto face = face_of_family(entry.stand_in, font.bold, font.italic)) return *face;
        }
    }
    if (auto face = face_of_any_sans(font.bold, font.italic)) return *face;
    if (auto face = face_of_any_font(font.bold, font.italic)) return *face;
    return {};
}

std::string find_font_file(const runtime::FontRequest& font) { return find_font_face(font).file; }

struct FontconfigTypeface::Fonts {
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
        const FontFace face = find_font_face(request);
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

FontconfigTypeface::FontconfigTypeface() : fonts_(std::make_unique<Fonts>()) {}
FontconfigTypeface::~FontconfigTypeface() = default;

runtime::TextMask FontconfigTypeface::render(const runtime::FontRequest& font, const std::string& text) {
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
