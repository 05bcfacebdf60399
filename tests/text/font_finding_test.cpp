#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "font_fixture.h"
#include "playfield/text/fontconfig_typeface.h"

namespace text_test {
namespace {

TEST(FontFinding, LabelFontIsAnInstalledFile) {
    const std::string file = text::find_font_file(label_font());
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

TEST(FontFinding, ComicSansMsElseComicNeueInItsRealBoldItalicFace) {
    const text::FontFace face = text::find_font_face(label_font());
    if (family_installed("Comic Sans MS")) {
        EXPECT_EQ(face.family, "Comic Sans MS");
        return;
    }
    if (!family_installed("Comic Neue")) GTEST_SKIP() << "neither Comic Sans MS nor Comic Neue is installed";
    EXPECT_EQ(face.family, "Comic Neue");
    EXPECT_TRUE(face.bold);
    EXPECT_TRUE(face.italic);
    EXPECT_EQ(face.file, installed_face("Comic Neue", "Bold Italic"));
}

// The four faces of one family, each request given the face that has its weight and slant.
TEST(FontFinding, EachStyleGetsTheFaceThatHasIt) {
    struct Case {
        bool bold, italic;
        const char* style;
    };
    const Case cases[] = {{false, false, "Regular"}, {true, false, "Bold"}, {false, true, "Italic"}, {true, true, "Bold Italic"}};
    std::vector<std::string> files;
    for (const auto& c : cases) files.push_back(installed_face("Comic Neue", c.style));
    for (const auto& file : files)
        if (file.empty()) GTEST_SKIP() << "Comic Neue is not installed in all four styles";

    const OnlyFonts only(files);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const text::FontFace face = text::find_font_face({"Comic Neue", 18, cases[i].bold, cases[i].italic});
        EXPECT_EQ(face.file, files[i]) << cases[i].style;
        EXPECT_EQ(face.bold, cases[i].bold) << cases[i].style;
        EXPECT_EQ(face.italic, cases[i].italic) << cases[i].style;
    }
}

// fontconfig answers every request with some font; a real bold italic of another family must not win over the
// stand-in family, even when the stand-in lacks the italic (the renderer slants it).
TEST(FontFinding, StandInFamilyWinsOverAnotherFamilysExactStyle) {
    const std::string comic_bold = installed_face("Comic Neue", "Bold");
    const std::string dejavu_bold_oblique = installed_face("DejaVu Sans", "Bold Oblique");
    if (comic_bold.empty() || dejavu_bold_oblique.empty()) GTEST_SKIP() << "Comic Neue Bold or DejaVu Sans missing";

    const OnlyFonts only({dejavu_bold_oblique, comic_bold});
    const text::FontFace face = text::find_font_face(label_font());
    EXPECT_EQ(face.file, comic_bold);
    EXPECT_EQ(face.family, "Comic Neue");
    EXPECT_TRUE(face.bold);
    EXPECT_FALSE(face.italic);
}

TEST(FontFinding, UnknownFamilyFallsBackToABoldItalicSans) {
    const text::FontFace face = text::find_font_face({"Korvane Missing Family", 18, true, true});
    ASSERT_FALSE(face.file.empty());
    EXPECT_NE(face.family, "Korvane Missing Family");
    if (!family_installed("DejaVu Sans")) GTEST_SKIP() << "no DejaVu Sans to check the sans against";
    EXPECT_TRUE(face.bold);
    EXPECT_TRUE(face.italic);
}

// With neither the family nor a known sans, any font at all is better than no text.
TEST(FontFinding, LastResortIsWhateverFontExists) {
    const std::string dejavu_bold_oblique = installed_face("DejaVu Sans", "Bold Oblique");
    if (dejavu_bold_oblique.empty()) GTEST_SKIP() << "DejaVu Sans Bold Oblique is not installed";
    const OnlyFonts only({dejavu_bold_oblique});
    EXPECT_EQ(text::find_font_file(label_font()), dejavu_bold_oblique);
}

TEST(FontFinding, NoFontsAtAllGiveNoFile) {
    const OnlyFonts only({});
    EXPECT_EQ(text::find_font_file(label_font()), "");
}

}  // namespace
}  // namespace text_test
