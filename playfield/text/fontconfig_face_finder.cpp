#include "fontconfig_face_finder.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "font_families.h"

namespace text {

namespace {

constexpr std::string_view k_any_sans = "sans-serif";

template <typename T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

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
            for (const auto& wanted : families) named = named || same_family(name, wanted);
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

FontFace FontconfigFaceFinder::find(const runtime::FontRequest& font) {
    if (!FcInit()) return {};
    if (!font.family.empty()) {
        if (auto face = face_of_family(font.family, font.bold, font.italic)) return *face;
        if (const std::string_view stand_in = stand_in_for(font.family); !stand_in.empty())
            if (auto face = face_of_family(stand_in, font.bold, font.italic)) return *face;
    }
    if (auto face = face_of_any_sans(font.bold, font.italic)) return *face;
    if (auto face = face_of_any_font(font.bold, font.italic)) return *face;
    return {};
}

}  // namespace text
