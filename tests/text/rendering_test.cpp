#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "tests/text/font_fixture.h"

namespace text_test {
namespace {

const std::string k_saved = "YOU HAVE SAVED THE EARTH FROM THE BABY EATERS";

long total_coverage(const runtime::TextMask& mask) {
    return std::accumulate(mask.coverage.begin(), mask.coverage.end(), 0L);
}

// The coverage-weighted mean column of the rows [from, to): where the ink of that band lies.
double ink_column(const runtime::TextMask& mask, int from, int to) {
    double sum = 0, weight = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const double c = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
            sum += c * x;
            weight += c;
        }
    return weight > 0 ? sum / weight : -1;
}

// The rows that hold any ink.
std::pair<int, int> inked_rows(const runtime::TextMask& mask) {
    int first = mask.height, last = -1;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.coverage[static_cast<std::size_t>(y) * mask.width + x]) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last + 1};
}

TEST(Rendering, LabelFontGivesOneLineAboutTwentyFourPixelsTall) {
    auto typeface = typeface_over();
    const runtime::TextMask mask = typeface.render(label_font(), k_saved);
    EXPECT_GE(mask.height, 24);
    EXPECT_LE(mask.height, 34);
    // One line: far wider than tall, about 12 to 20 pixels a character at this size.
    EXPECT_GT(mask.width, static_cast<int>(k_saved.size()) * 10);
    EXPECT_LT(mask.width, static_cast<int>(k_saved.size()) * 24);
    ASSERT_EQ(mask.coverage.size(), static_cast<std::size_t>(mask.width) * mask.height);
    const auto [least, most] = std::minmax_element(mask.coverage.begin(), mask.coverage.end());
    EXPECT_EQ(*least, 0);
    EXPECT_EQ(*most, 255);  // solid strokes, not only edges
}

TEST(Rendering, LongerTextIsWiderOnTheSameLineHeight) {
    auto typeface = typeface_over();
    const auto you = typeface.render(label_font(), "YOU");
    const auto you_have = typeface.render(label_font(), "YOU HAVE");
    const auto saved = typeface.render(label_font(), k_saved);
    EXPECT_LT(0, you.width);
    EXPECT_LT(you.width, you_have.width);
    EXPECT_LT(you_have.width, saved.width);
    EXPECT_EQ(you.height, saved.height);
    EXPECT_EQ(you_have.height, saved.height);
}

TEST(Rendering, EmptyTextIsALineWithNothingOnIt) {
    auto typeface = typeface_over();
    const auto empty = typeface.render(label_font(), "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.coverage.empty());
    EXPECT_EQ(empty.height, typeface.render(label_font(), "A").height);
}

// A family with only its regular face still draws bold italic: heavier strokes, leaning right.
TEST(Rendering, StylesTheFaceLacksAreSynthesised) {
    const FontFolder only({{comic_neue("Regular"), "ComicNeue-Regular.otf"}});
    auto typeface = typeface_over(only.path());
    const auto plain = typeface.render({"Comic Neue", 18, false, false}, "l");
    const auto styled = typeface.render({"Comic Neue", 18, true, true}, "l");
    ASSERT_GT(plain.width, 0);
    ASSERT_GT(styled.width, 0);

    EXPECT_GT(total_coverage(styled), total_coverage(plain) * 12 / 10);
    const auto [top, bottom] = inked_rows(styled);
    const int band = (bottom - top) / 4;
    const double lean = ink_column(styled, top, top + band) - ink_column(styled, bottom - band, bottom);
    const auto [plain_top, plain_bottom] = inked_rows(plain);
    const double plain_lean =
        ink_column(plain, plain_top, plain_top + band) - ink_column(plain, plain_bottom - band, plain_bottom);
    EXPECT_GT(lean, plain_lean + 2.0);
}

// A face that has the styles already is not emboldened or slanted a second time.
TEST(Rendering, RealBoldItalicFaceIsDrawnAsItIs) {
    const FontFolder only({{comic_neue("BoldItalic"), "ComicNeue-BoldItalic.otf"}});
    auto typeface = typeface_over(only.path());
    // The only face there is, asked for without styles: nothing to synthesise, so this is the face itself.
    const auto as_it_is = typeface.render({"Comic Neue", 18, false, false}, k_saved);
    const auto asked_bold_italic = typeface.render({"Comic Neue", 18, true, true}, k_saved);
    ASSERT_GT(as_it_is.width, 0);
    EXPECT_EQ(asked_bold_italic.width, as_it_is.width);
    EXPECT_EQ(asked_bold_italic.height, as_it_is.height);
    EXPECT_TRUE(asked_bold_italic.coverage == as_it_is.coverage);
}

// The text is UTF-8: a letter outside ASCII is its own glyph, and each byte that starts no valid sequence (a cut
// sequence, a stray continuation, an overlong form, a surrogate) is drawn as U+FFFD, the rest of the text after it.
TEST(Rendering, TextIsUtf8AndWhatIsNotValidShowsAsTheReplacementCharacter) {
    auto typeface = typeface_over();
    const auto c = typeface.render(label_font(), "C");
    const auto c_cedilla = typeface.render(label_font(), "\xC3\x87");
    ASSERT_GT(c_cedilla.width, 0);
    EXPECT_GT(total_coverage(c_cedilla), total_coverage(c));  // the cedilla's ink

    const auto replaced = typeface.render(label_font(),
                                          "A\xEF\xBF\xBD"
                                          "B");
    ASSERT_GT(replaced.width, typeface.render(label_font(), "AB").width);
    for (const char* text : {"A\xC3"
                             "B",
                             "A\x87"
                             "B",
                             "A\xC0"
                             "B",
                             "A\xFF"
                             "B"}) {
        const auto mask = typeface.render(label_font(), text);
        EXPECT_EQ(mask.width, replaced.width) << "bytes of " << text;
        EXPECT_TRUE(mask.coverage == replaced.coverage) << "bytes of " << text;
    }
    // A surrogate's three bytes: the first starts no valid sequence, and neither does either byte after it.
    const auto surrogate = typeface.render(label_font(),
                                           "A\xED\xA0\x80"
                                           "B");
    const auto thrice = typeface.render(label_font(),
                                        "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                        "B");
    EXPECT_EQ(surrogate.width, thrice.width);
    EXPECT_TRUE(surrogate.coverage == thrice.coverage);
}

TEST(Rendering, WithoutAnyFontTextRendersEmpty) {
    const FontFolder nothing;
    auto typeface = typeface_over(nothing.path());
    for (int i = 0; i < 2; ++i) {
        const auto mask = typeface.render(label_font(), k_saved);
        EXPECT_EQ(mask.width, 0);
        EXPECT_TRUE(mask.coverage.empty());
    }
}

}  // namespace
}  // namespace text_test
