// Faces that lie about their numbers, given to the label as its face: the game goes on and ends as it would
// without a face (the label's box with its border and no text), with one line that says why, and nothing drawn
// from the face takes more room than the screen.

#include "tests/text/hostile_faces.h"
#include "tests/text/font_fixture.h"

#include "forms/screen/headless_screen.h"
#include "game/sky_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace text_test {
namespace {

const std::string k_failed = "YOU HAVE YOU HAVE FAILED EARTH IS DEAD";

struct HostileFace {
    const char* name;
    std::function<FontBytes()> make;
    const char* file_name;  // as the label's lookup knows it
    const char* says;       // what its line says is wrong
};

void PrintTo(const HostileFace& face, std::ostream* out) { *out << face.name; }

FontBytes dejavu() { return read_font(dejavu_sans("BoldOblique")); }
FontBytes comic() { return read_font(comic_neue("BoldItalic")); }

const HostileFace k_faces[] = {
    {"LineBelowItself", [] { return with_line(dejavu(), -100, 100); }, "DejaVuSans-BoldOblique.ttf", "its line"},
    {"HugeLineAtTinyScale", [] { return with_units_per_em(with_line(dejavu(), 32767, -32768), 16); },
     "DejaVuSans-BoldOblique.ttf", "its line"},
    {"TinyScaleTrueType", [] { return with_units_per_em(dejavu(), 16); }, "DejaVuSans-BoldOblique.ttf", "its line"},
    {"TinyScaleCff", [] { return with_units_per_em(comic(), 16); }, "ComicNeue-BoldItalic.otf", "its line"},
    {"HugeAdvances", [] { return with_advances(dejavu(), 65535); }, "DejaVuSans-BoldOblique.ttf", "a letter"},
    {"CutAfterItsTableDirectory",
     [] {
         FontBytes font = dejavu();
         font.resize(300);
         return font;
     },
     "DejaVuSans-BoldOblique.ttf", "read as a font"},
    {"NotAFont", [] { return FontBytes(4096, 0); }, "ComicNeue-BoldItalic.otf", "read as a font"},
};

class HostileFaces : public testing::TestWithParam<HostileFace> {};

TEST_P(HostileFaces, GiveTheLabelNoTextAndOneLine) {
    const HostileFace& face = GetParam();
    const FontFolder folder;
    const std::string file = folder / face.file_name;
    const FontBytes bytes = face.make();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    screen::HeadlessScreen screen(1035, 844);
    text::FreetypeTypeface typeface = typeface_over(folder.path());
    game::SkyForm sky;
    sky.attach(screen, typeface);
    testing::internal::CaptureStderr();
    sky.Label1.Caption = k_failed;
    sky.Label1.Visible = true;
    EXPECT_NO_THROW(sky.paint());
    EXPECT_NO_THROW(sky.paint());
    const std::string said = testing::internal::GetCapturedStderr();

    // The box of a label without text: its border and its padding.
    runtime::NoTypeface no_text;
    game::SkyForm bare;
    screen::HeadlessScreen bare_screen(1035, 844);
    bare.attach(bare_screen, no_text);
    bare.Label1.Caption = k_failed;
    bare.Label1.Visible = true;
    bare.paint();
    EXPECT_EQ(sky.Label1.Width, bare.Label1.Width);
    EXPECT_EQ(sky.Label1.Height, bare.Label1.Height);

    EXPECT_EQ(said.find("korvane: cannot use the font '" + file + "': "), 0u) << said;
    EXPECT_NE(said.find(face.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFaces, testing::ValuesIn(k_faces),
                         [](const testing::TestParamInfo<HostileFace>& tested) {
                             return std::string(tested.param.name);
                         });

// Straight from a face's bytes, as the fuzzing renders them: the same judgement, and no mask past its bounds.
TEST(HostileFaces, FromTheirBytesGiveNoTextAndAGoodFaceIsCutAtTheBounds) {
    for (const HostileFace& face : k_faces) {
        SCOPED_TRACE(face.name);
        testing::internal::CaptureStderr();
        const runtime::TextMask mask = text::render_in_face(face.make(), 0, label_font(), k_failed, {1920, 1080});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mask.width, 0);
        EXPECT_TRUE(mask.coverage.empty());
        EXPECT_EQ(said.rfind("korvane: cannot use the font: ", 0), 0u) << said;
    }
    const FontBytes good = dejavu();
    const runtime::TextMask whole = text::render_in_face(good, 0, label_font(), k_failed, runtime::k_unbounded);
    ASSERT_GT(whole.width, 60);
    ASSERT_GT(whole.height, 10);
    const runtime::TextMask cut = text::render_in_face(good, 0, label_font(), k_failed, {60, 10});
    EXPECT_EQ(cut.width, 60);
    EXPECT_EQ(cut.height, 10);
    ASSERT_EQ(cut.coverage.size(), 600u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(cut.coverage[static_cast<std::size_t>(y * 60 + x)],
                      whole.coverage[static_cast<std::size_t>(y * whole.width + x)])
                << x << "," << y;
}

}  // namespace
}  // namespace text_test
