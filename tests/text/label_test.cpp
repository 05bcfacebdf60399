#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "forms/runtime/colour.h"
#include "forms/screen/headless_screen.h"
#include "forms/text/freetype_typeface.h"
#include "game/sky_form.h"
#include "tests/text/font_fixture.h"

namespace text_test {
namespace {

using runtime::RGB;

constexpr int k_px = 15;  // twips to a pixel
constexpr std::uint32_t k_black = 0x000000, k_green = 0x00FF00, k_magenta = 0xFF00FF;

const std::string k_saved = "YOU HAVE SAVED THE EARTH FROM THE BABY EATERS";
const std::string k_failed = "YOU HAVE YOU HAVE FAILED EARTH IS DEAD";

// The designed window on a headless screen, drawing its label with the real fonts.
struct LabelOnScreen {
    LabelOnScreen() : screen(1035, 844) {
        sky.attach(screen, typeface);
        sky.paint();
    }

    // What the end of a game does: the playfield cleared, the message put into the label, then the paint that
    // shows it.
    void show_message(const std::string& message) {
        for (auto* sprite : {&sky.player, &sky.ufo5, &sky.ufo6, &sky.explosion, &sky.ufo1(0)}) sprite->Visible = false;
        sky.bomb.Visible = false;
        sky.ufobomb.Visible = false;
        sky.Label1.Caption = message;
        sky.Label1.Visible = true;
        sky.Label1.Left = sky.Left + 3000;
        sky.Label1.Top = sky.Top + 5000;
        sky.paint();
    }

    struct Box {
        int x, y, w, h;
    };
    Box box() const {
        const auto& label = sky.Label1;
        return {static_cast<int>(label.Left) / k_px, static_cast<int>(label.Top) / k_px,
                static_cast<int>(label.Width) / k_px, static_cast<int>(label.Height) / k_px};
    }
    std::uint32_t at(int x, int y) const { return screen.pixel(x, y); }

    screen::HeadlessScreen screen;
    text::FreetypeTypeface typeface = typeface_over();
    game::SkyForm sky;
};

TEST(Label, StartsHiddenAndEmptyAtItsDesignSize) {
    LabelOnScreen on;
    EXPECT_FALSE(on.sky.Label1.Visible);
    EXPECT_EQ(on.sky.Label1.Caption, "");
    EXPECT_EQ(on.sky.Label1.Width, 210);
    EXPECT_EQ(on.sky.Label1.Height, 555);
    for (int y = 600 / k_px; y < (600 + 555) / k_px; ++y)
        for (int x = 3015 / k_px; x < (3015 + 210) / k_px; ++x) ASSERT_EQ(on.at(x, y), k_black) << x << "," << y;
}

// Each end message: the box grows to the text on one line, with its sunken border, green inside, magenta text
// in the middle, and nothing of it outside the box.
TEST(Label, EndMessageShowsOnOneLineCentredInItsBox) {
    int saved_width = 0;
    for (const std::string& message : {k_saved, k_failed}) {
        SCOPED_TRACE(message);
        LabelOnScreen on;
        on.show_message(message);
        const int line_height = on.typeface.render(label_font(), message).height;
        ASSERT_GT(line_height, 0);

        const auto [x0, y0, w, h] = on.box();
        EXPECT_GT(on.sky.Label1.Width, 210);
        EXPECT_EQ(on.sky.Label1.Height, static_cast<float>((line_height + 4) * k_px));  // the line and the border
        EXPECT_EQ(x0, 200);
        EXPECT_EQ(y0, 333);
        ASSERT_LT(x0 + w, on.screen.width());
        if (message == k_saved) saved_width = w;
        else EXPECT_LT(w, saved_width);

        // The sunken edge: grey and dark grey at the top left, white and light grey at the bottom right.
        EXPECT_EQ(on.at(x0, y0), 0x808080u);
        EXPECT_EQ(on.at(x0 + 1, y0 + 1), 0x404040u);
        EXPECT_EQ(on.at(x0 + w - 1, y0 + h - 1), 0xFFFFFFu);
        EXPECT_EQ(on.at(x0 + w - 2, y0 + h - 2), 0xD4D0C8u);
        EXPECT_EQ(on.at(x0 + w / 2, y0), 0x808080u);
        EXPECT_EQ(on.at(x0 + w / 2, y0 + h - 1), 0xFFFFFFu);

        // Black all round the outside.
        for (int x = x0 - 1; x <= x0 + w; ++x) {
            EXPECT_EQ(on.at(x, y0 - 1), k_black) << x;
            EXPECT_EQ(on.at(x, y0 + h), k_black) << x;
        }
        for (int y = y0; y < y0 + h; ++y) {
            EXPECT_EQ(on.at(x0 - 1, y), k_black) << y;
            EXPECT_EQ(on.at(x0 + w, y), k_black) << y;
        }

        // Inside the border: green, with the text's ink between its first and last inked columns.
        int magenta = 0, first_ink = -1, last_ink = -1;
        for (int y = y0 + 2; y < y0 + h - 2; ++y)
            for (int x = x0 + 2; x < x0 + w - 2; ++x) {
                const std::uint32_t pixel = on.at(x, y);
                if (pixel == k_green) continue;
                // Anti-aliased edges lie between the two colours: full red and blue go with no green.
                const std::uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
                ASSERT_EQ(r, b) << x << "," << y;
                ASSERT_EQ(r + g, 255u) << x << "," << y;
                if (pixel == k_magenta) ++magenta;
                if (first_ink < 0 || x < first_ink) first_ink = x;
                last_ink = std::max(last_ink, x);
            }
        EXPECT_GT(magenta, static_cast<int>(message.size()) * 20);
        EXPECT_EQ(on.at(x0 + 2, y0 + h / 2), k_green);
        EXPECT_EQ(on.at(x0 + w - 3, y0 + h / 2), k_green);
        const int left_gap = first_ink - (x0 + 2), right_gap = (x0 + w - 3) - last_ink;
        EXPECT_GE(left_gap, 1);
        EXPECT_GE(right_gap, 1);
        EXPECT_LE(std::abs(left_gap - right_gap), 4) << left_gap << " left, " << right_gap << " right";
    }
}

TEST(Label, PointInsideReadsTheLabelsColours) {
    LabelOnScreen on;
    on.show_message(k_saved);
    const auto [x0, y0, w, h] = on.box();
    const auto twips = [](int pixel) { return static_cast<float>(pixel * k_px + 7); };
    EXPECT_EQ(on.sky.Point(twips(x0 + 3), twips(y0 + h / 2)), RGB(0, 255, 0));
    EXPECT_EQ(on.sky.Point(twips(x0), twips(y0)), RGB(128, 128, 128));
    EXPECT_EQ(on.sky.Point(twips(x0 - 1), twips(y0)), RGB(0, 0, 0));

    int magenta_read = 0;
    for (int y = y0 + 2; y < y0 + h - 2; ++y)
        for (int x = x0 + 2; x < x0 + w - 2; ++x)
            if (on.at(x, y) == k_magenta) {
                EXPECT_EQ(on.sky.Point(twips(x), twips(y)), RGB(255, 0, 255)) << x << "," << y;
                ++magenta_read;
            }
    EXPECT_GT(magenta_read, 0);
}

}  // namespace
}  // namespace text_test
