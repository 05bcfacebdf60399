#include <gtest/gtest.h>

#include <string>

#include "forms/text/fontconfig_face_finder.h"
#include "tests/text/fontconfig_fixture.h"

namespace text_test {
namespace {

text::FontFace find_face(const runtime::FontRequest& font) { return text::FontconfigFaceFinder().find(font); }

// The program's finder ends fontconfig after each find; the next find starts it again and finds the same face
// as a finder that keeps it.
TEST(FontconfigFinding, FinderThatReleasesFontconfigFindsTheSameFaceEveryTime) {
    const text::FontFace kept = find_face(label_font());
    ASSERT_FALSE(kept.file.empty());
    text::FontconfigFaceFinder releasing(text::FontconfigFaceFinder::Release::after_each_find);
    for (int find = 1; find <= 2; ++find) {
        SCOPED_TRACE(testing::Message() << "find " << find);
        const text::FontFace face = releasing.find(label_font());
        EXPECT_EQ(face.file, kept.file);
        EXPECT_EQ(face.index, kept.index);
        EXPECT_EQ(face.bold, kept.bold);
        EXPECT_EQ(face.italic, kept.italic);
    }
}

TEST(FontconfigFinding, ComicSansMsWhereInstalledElseComicNeueInItsRealBoldItalicFace) {
    const std::vector<std::string> desktop = {comic_neue("Regular"),    comic_neue("Bold"), comic_neue("Italic"),
                                              comic_neue("BoldItalic"), dejavu_sans(""),    dejavu_sans("Bold")};
    {
        const OnlyFonts only(desktop, k_sans_is_dejavu);
        const text::FontFace face = find_face(label_font());
        EXPECT_EQ(face.file, comic_neue("BoldItalic"));
        EXPECT_EQ(face.family, "Comic Neue");
        EXPECT_TRUE(face.bold);
        EXPECT_TRUE(face.italic);
    }
    {
        // A player's own Comic Sans MS wins over the stand-in.
        std::vector<std::string> with_comic_sans = desktop;
        with_comic_sans.push_back(dejavu_sans("BoldOblique"));
        const OnlyFonts only(with_comic_sans,
                             k_sans_is_dejavu + rename_family(dejavu_sans("BoldOblique"), "Comic Sans MS"));
        const text::FontFace face = find_face(label_font());
        EXPECT_EQ(face.file, dejavu_sans("BoldOblique"));
        EXPECT_EQ(face.family, "Comic Sans MS");
    }
}

// The four faces of one family, each request given the face that has its weight and slant.
TEST(FontconfigFinding, EachStyleGetsTheFaceThatHasIt) {
    struct Case {
        bool bold, italic;
        const char* style;
    };
    const Case cases[] = {
        {false, false, "Regular"}, {true, false, "Bold"}, {false, true, "Italic"}, {true, true, "BoldItalic"}};
    std::vector<std::string> files;
    for (const auto& c : cases) files.push_back(comic_neue(c.style));

    const OnlyFonts only(files);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const text::FontFace face = find_face({"Comic Neue", 18, cases[i].bold, cases[i].italic});
        EXPECT_EQ(face.file, files[i]) << cases[i].style;
        EXPECT_EQ(face.bold, cases[i].bold) << cases[i].style;
        EXPECT_EQ(face.italic, cases[i].italic) << cases[i].style;
    }
}

// fontconfig answers every request with some font; a real bold italic of another family must not win over the
// stand-in family, even when the stand-in lacks the italic (the renderer slants it).
TEST(FontconfigFinding, StandInFamilyWinsOverAnotherFamilysExactStyle) {
    const OnlyFonts only({dejavu_sans("BoldOblique"), comic_neue("Bold")}, k_sans_is_dejavu);
    const text::FontFace face = find_face(label_font());
    EXPECT_EQ(face.file, comic_neue("Bold"));
    EXPECT_EQ(face.family, "Comic Neue");
    EXPECT_TRUE(face.bold);
    EXPECT_FALSE(face.italic);
}

TEST(FontconfigFinding, UnknownFamilyFallsBackToABoldItalicSans) {
    const OnlyFonts only({comic_neue("BoldItalic"), dejavu_sans(""), dejavu_sans("Bold"), dejavu_sans("BoldOblique")},
                         k_sans_is_dejavu);
    const text::FontFace face = find_face({"Korvane Missing Family", 18, true, true});
    EXPECT_EQ(face.file, dejavu_sans("BoldOblique"));
    EXPECT_EQ(face.family, "DejaVu Sans");
    EXPECT_TRUE(face.bold);
    EXPECT_TRUE(face.italic);
}

// With neither the family nor a known sans, any font at all is better than no text.
TEST(FontconfigFinding, LastResortIsWhateverFontExists) {
    const OnlyFonts only({dejavu_sans("BoldOblique")});
    EXPECT_EQ(find_face(label_font()).file, dejavu_sans("BoldOblique"));
}

TEST(FontconfigFinding, NoFontsAtAllGiveNoFile) {
    const OnlyFonts only({});
    EXPECT_EQ(find_face(label_font()).file, "");
}

}  // namespace
}  // namespace text_test
