#include "forms/text/font_families.h"

#include <array>
#include <cctype>

namespace text {

namespace {

// Windows names its faces by short files; Debian's packages and the fonts' own releases by family and style.
constexpr std::array k_face_files{
    FaceFile{"Comic Sans MS", false, false, "comic.ttf"},
    FaceFile{"Comic Sans MS", true, false, "comicbd.ttf"},
    FaceFile{"Comic Sans MS", false, true, "comici.ttf"},
    FaceFile{"Comic Sans MS", true, true, "comicz.ttf"},
    FaceFile{"Comic Neue", false, false, "ComicNeue-Regular.otf"},
    FaceFile{"Comic Neue", true, false, "ComicNeue-Bold.otf"},
    FaceFile{"Comic Neue", false, true, "ComicNeue-Italic.otf"},
    FaceFile{"Comic Neue", true, true, "ComicNeue-BoldItalic.otf"},
    FaceFile{"Comic Neue", false, false, "ComicNeue-Regular.ttf"},
    FaceFile{"Comic Neue", true, false, "ComicNeue-Bold.ttf"},
    FaceFile{"Comic Neue", false, true, "ComicNeue-Italic.ttf"},
    FaceFile{"Comic Neue", true, true, "ComicNeue-BoldItalic.ttf"},
    FaceFile{"Arial", false, false, "arial.ttf"},
    FaceFile{"Arial", true, false, "arialbd.ttf"},
    FaceFile{"Arial", false, true, "ariali.ttf"},
    FaceFile{"Arial", true, true, "arialbi.ttf"},
    FaceFile{"DejaVu Sans", false, false, "DejaVuSans.ttf"},
    FaceFile{"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
    FaceFile{"DejaVu Sans", false, true, "DejaVuSans-Oblique.ttf"},
    FaceFile{"DejaVu Sans", true, true, "DejaVuSans-BoldOblique.ttf"},
};

struct StandIn {
    std::string_view family;
    std::string_view stand_in;
};
constexpr std::array k_stand_ins{StandIn{"Comic Sans MS", "Comic Neue"}};

// The folder finder only tests membership here; which sans it prefers comes from the row order of
// k_face_files.
constexpr std::array<std::string_view, 2> k_sans{"Arial", "DejaVu Sans"};

}  // namespace

std::span<const FaceFile> known_face_files() { return k_face_files; }

// Looks one step only: "comic sans ms" gives "Comic Neue", which itself gives an empty view.
std::string_view stand_in_for(std::string_view family) {
    for (const auto& entry : k_stand_ins)
        if (same_family(entry.family, family)) return entry.stand_in;
    return {};
}

std::span<const std::string_view> sans_families() { return k_sans; }

bool same_family(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Equal sizes make b[i] valid here. The casts matter because std::tolower is undefined for
    // negative values, which bytes above 127 can be as plain char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace text
