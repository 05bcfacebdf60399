#include "forms/text/fontconfig_face_finder.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/platform/release_memory.h"
#include "forms/text/font_families.h"
#include "forms/text/font_libraries.h"

namespace text {

namespace {

constexpr std::string_view k_any_sans = "sans-serif";

// The searches for one request, through the functions of the fontconfig that is loaded.
class Search {
public:
    explicit Search(const FontconfigFunctions& fc) : fc_(fc) {}

    std::optional<FontFace> face_of_family(std::string_view family, bool bold, bool italic) const {
        const Pattern pattern = pattern_for(family, bold, italic);
        if (!pattern) return std::nullopt;
        return best_face(pattern.get(), {std::string(family)}, bold, italic);
    }

    // Any face of the families fontconfig's configuration lists for the generic sans.
    std::optional<FontFace> face_of_any_sans(bool bold, bool italic) const {
        const Pattern pattern = pattern_for(k_any_sans, bold, italic);
        if (!pattern) return std::nullopt;
        return best_face(pattern.get(), families_of(pattern.get()), bold, italic);
    }

    // Whatever fontconfig matches at all, for a machine without a single sans.
    std::optional<FontFace> face_of_any_font(bool bold, bool italic) const {
        const Pattern pattern = pattern_for(k_any_sans, bold, italic);
        if (!pattern) return std::nullopt;
        FcResult result = FcResultNoMatch;
        const Pattern match{fc_.FcFontMatch(nullptr, pattern.get(), &result), {fc_.FcPatternDestroy}};
        if (!match) return std::nullopt;
        return face_of(match.get());
    }

private:
    template <typename T>
    struct Deleter {
        void (*destroy)(T*) = nullptr;
        void operator()(T* p) const { destroy(p); }
    };
    using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern>>;
    using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet>>;

    // Every family name a pattern carries: a face may list several (localised names, a family and its
    // subfamily).
    std::vector<std::string> families_of(const FcPattern* pattern) const {
        std::vector<std::string> names;
        FcChar8* name = nullptr;
        for (int i = 0; fc_.FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            names.emplace_back(reinterpret_cast<const char*>(name));
        return names;
    }

    // A face FreeType can draw at any size, with what it really is; nothing for bitmap fonts and fontless
    // patterns.
    std::optional<FontFace> face_of(const FcPattern* font) const {
        FcBool scalable = FcFalse;
        if (fc_.FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return std::nullopt;
        FcChar8* file = nullptr;
        if (fc_.FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file || !*file) return std::nullopt;
        FontFace face;
        face.file = reinterpret_cast<const char*>(file);
        if (fc_.FcPatternGetInteger(font, FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
        const auto families = families_of(font);
        if (!families.empty()) face.family = families.front();
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        fc_.FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        fc_.FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        face.bold = weight >= FC_WEIGHT_BOLD;
        face.italic = slant != FC_SLANT_ROMAN;  // an oblique face serves for italic
        return face;
    }

    Pattern pattern_for(std::string_view family, bool bold, bool italic) const {
        Pattern pattern{fc_.FcPatternCreate(), {fc_.FcPatternDestroy}};
        if (!pattern) return pattern;
        fc_.FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
        fc_.FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        fc_.FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        fc_.FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        fc_.FcDefaultSubstitute(pattern.get());
        return pattern;
    }

    // The best face whose family one of `families` names. fontconfig always answers with some font, so a face
    // of another family does not count. Among the faces of the family, one that really has the styles asked
    // for wins over one the renderer would have to embolden or slant.
    std::optional<FontFace> best_face(const FcPattern* pattern, const std::vector<std::string>& families, bool bold,
                                      bool italic) const {
        FcResult result = FcResultNoMatch;
        const FontSet sorted{fc_.FcFontSort(nullptr, const_cast<FcPattern*>(pattern), FcFalse, nullptr, &result),
                             {fc_.FcFontSetDestroy}};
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

    const FontconfigFunctions& fc_;
};

FontFace find_face(const FontconfigFunctions& fc, const runtime::FontRequest& font) {
    if (!fc.FcInit()) return {};
    const Search search(fc);
    if (!font.family.empty()) {
        if (auto face = search.face_of_family(font.family, font.bold, font.italic)) return *face;
        if (const std::string_view stand_in = stand_in_for(font.family); !stand_in.empty())
            if (auto face = search.face_of_family(stand_in, font.bold, font.italic)) return *face;
    }
    if (auto face = search.face_of_any_sans(font.bold, font.italic)) return *face;
    if (auto face = search.face_of_any_font(font.bold, font.italic)) return *face;
    return {};
}

}  // namespace

struct FontconfigFaceFinder::Library {
    FontLibrary<FontconfigFunctions> fontconfig;
};

FontconfigFaceFinder::FontconfigFaceFinder(Release release) : release_(release) {}
FontconfigFaceFinder::~FontconfigFaceFinder() = default;

FontFace FontconfigFaceFinder::find(const runtime::FontRequest& font) {
    if (!library_) library_ = std::make_unique<Library>();
    if (!library_->fontconfig) {
        library_.reset();
        return {};
    }
    FontFace face = find_face(*library_->fontconfig, font);
    if (release_ == Release::after_each_find) {
        library_->fontconfig->FcFini();
        library_.reset();
        platform::release_free_memory();
    }
    return face;
}

}  // namespace text
