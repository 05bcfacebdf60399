// The start-up: the game state's start values, every sprite in its start place and the formation laid out from
// the window's size and place, in single precision with the second row in whole twips.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "tests/game/sky_fixture.h"

namespace {

using game_test::SkyOnScreen;
using runtime::Single;

struct Layout {
    std::string name;
    int width_px, height_px;
    int top_px;                              // the screen's place of the window
    std::function<void(game::Sky&)> adjust;  // after attach, before Load
    std::array<Single, 5> row1;
    std::array<Single, 5> row2;
    runtime::Long row2left;  // the last, unused value
    std::array<Single, 5> row3;
    Single top;  // the window's Top
};

// Every value below is what single precision gives, written as the float nearest to it.
const Layout k_layouts[] = {
    {"the design size",
     1035,
     844,
     0,
     {},
     {1725, 4365, 7005, 9645, 12285},
     {2640, 5280, 7920, 10560, 13200},
     15840,
     {1267.5f, 3907.5f, 6547.5f, 9187.5f, 11827.5f},
     0},
    {"1024 pixels wide",
     1024,
     768,
     0,
     {},
     {1706.6666f, 4328.3330f, 6949.9995f, 9571.6660f, 12193.3320f},
     {2622, 5244, 7866, 10488, 13110},
     15732,
     {1249.1666f, 3870.8330f, 6492.4995f, 9114.1660f, 11735.8320f},
     0},
    // Width / 9 + 915 is the pitch; the second row rounds each running sum half to even.
    {"a pitch of 2640.5",
     1035,
     844,
     0,
     [](game::Sky& sky) { sky.Width = 15529.5f; },
     {1725.5f, 4366, 7006.5f, 9647, 12287.5f},
     {2640, 5280, 7920, 10560, 13200},
     15840,
     {1268, 3908.5f, 6549, 9189.5f, 11830},
     0},
    {"a pitch of 2641.5",
     1035,
     844,
     0,
     [](game::Sky& sky) { sky.Width = 15538.5f; },
     {1726.5f, 4368, 7009.5f, 9651, 12292.5f},
     {2642, 5284, 7926, 10568, 13210},
     15852,
     {1269, 3910.5f, 6552, 9193.5f, 11835},
     0},
    // The last value of the second row's edge fits 16 bits up to 2727 pixels and passes 32767 from 2728; at 3840
    // even the placed ones do. It is held in 32 bits, so all of these lay out by the same rule.
    {"2727 pixels wide",
     2727,
     1536,
     0,
     {},
     {4545, 10005, 15465, 20925, 26385},
     {5460, 10920, 16380, 21840, 27300},
     32760,
     {4087.5f, 9547.5f, 15007.5f, 20467.5f, 25927.5f},
     0},
    {"2728 pixels wide",
     2728,
     1536,
     0,
     {},
     {4546.6665f, 10008.333f, 15470, 20931.666f, 26393.332f},
     {5462, 10924, 16386, 21848, 27310},
     32772,
     {4089.1665f, 9550.833f, 15012.5f, 20474.166f, 25935.832f},
     0},
    {"3840 pixels wide",
     3840,
     2160,
     0,
     {},
     {6400, 13715, 21030, 28345, 35660},
     {7315, 14630, 21945, 29260, 36575},
     43890,
     {5942.5f, 13257.5f, 20572.5f, 27887.5f, 35202.5f},
     0},
    // A window away from the screen's top shifts every row and the template by its Top.
    {"Top 600, from the screen's place",
     1035,
     844,
     40,
     {},
     {1725, 4365, 7005, 9645, 12285},
     {2640, 5280, 7920, 10560, 13200},
     15840,
     {1267.5f, 3907.5f, 6547.5f, 9187.5f, 11827.5f},
     600},
    {"Top 1234.5, set on the window",
     1035,
     844,
     0,
     [](game::Sky& sky) { sky.Top = 1234.5f; },
     {1725, 4365, 7005, 9645, 12285},
     {2640, 5280, 7920, 10560, 13200},
     15840,
     {1267.5f, 3907.5f, 6547.5f, 9187.5f, 11827.5f},
     1234.5f},
};

TEST(Startup, LaysTheFormationOutFromTheWindowsSizeAndPlace) {
    for (const auto& layout : k_layouts) {
        SCOPED_TRACE(layout.name);
        SkyOnScreen s(layout.width_px, layout.height_px, 0, layout.top_px);
        if (layout.adjust) layout.adjust(s.sky);
        ASSERT_EQ(s.sky.Top, layout.top);
        ASSERT_NO_THROW(s.load());

        auto& ufo1 = s.sky.ufo1;
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ufo1(1 + k).Left, layout.row1[k]);
            EXPECT_EQ(ufo1(6 + k).Left, layout.row2[k]);
            EXPECT_EQ(ufo1(11 + k).Left, layout.row3[k]);
            // The first row's bottom edge lies on the window's Top; the second 4 and the third 8 heights higher.
            EXPECT_EQ(ufo1(1 + k).Top, layout.top - 885);
            EXPECT_EQ(ufo1(6 + k).Top, layout.top - 4425);
            EXPECT_EQ(ufo1(11 + k).Top, layout.top - 7965);
        }
        EXPECT_EQ(s.sky.row2left, layout.row2left);
        EXPECT_EQ(ufo1(0).Top, layout.top - 885);
        EXPECT_EQ(ufo1(0).Left, 4200);
        EXPECT_EQ(s.sky.player.Top, layout.height_px * 15 - 2500) << "the ship is placed from the Height alone";
    }
}

// A control's place and whether it shows.
struct Place {
    Single left, top;
    bool shown;
    friend bool operator==(const Place&, const Place&) = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << place.left << ", " << place.top << (place.shown ? ", shown" : ", hidden");
}

template <typename Control>
Place place_of(const Control& control) {
    return {control.Left, control.Top, control.Visible};
}

TEST(Startup, EverythingElseStartsAtItsStartValue) {
    using game::Sky;
    // The game state is 0 before Load; Load gives it its start values.
    const struct {
        const char* name;
        runtime::Integer Sky::*value;
        runtime::Integer loaded;
    } state[] = {
        {"hits", &Sky::hits, 0},          {"crashes", &Sky::crashes, 0},       {"outcome", &Sky::outcome, 0},
        {"rowturn", &Sky::rowturn, 1},    {"sweepright", &Sky::sweepright, 0}, {"dropstep", &Sky::dropstep, 35},
        {"shipstep", &Sky::shipstep, 25}, {"substeps", &Sky::substeps, 45},    {"bombfalling", &Sky::bombfalling, 0},
    };
    // Both timers tick every millisecond; the star timer is off until Load has seeded the stars.
    const struct {
        const char* name;
        runtime::Timer Sky::*timer;
        bool enabled_before_load;
    } timers[] = {{"Timer1", &Sky::Timer1, true}, {"Timer3", &Sky::Timer3, false}};

    SkyOnScreen s;  // 15525 x 12660 twips
    Sky& sky = s.sky;
    for (const auto& field : state) EXPECT_EQ(sky.*field.value, 0) << field.name << " before Load";
    for (const auto& timer : timers) EXPECT_EQ((sky.*timer.timer).Enabled, timer.enabled_before_load) << timer.name;
    EXPECT_FALSE(sky.ufo1.exists(1));

    s.load();

    for (const auto& field : state) EXPECT_EQ(sky.*field.value, field.loaded) << field.name;
    for (const auto& timer : timers) {
        EXPECT_TRUE((sky.*timer.timer).Enabled) << timer.name;
        EXPECT_EQ((sky.*timer.timer).Interval, 1) << timer.name;
    }

    const struct {
        const char* name;
        Place seen, start;
    } places[] = {
        {"ufo1(0)", place_of(sky.ufo1(0)), {4200, -885, true}},
        {"player", place_of(sky.player), {6960, 10160, true}},
        {"ufo5", place_of(sky.ufo5), {1200, 2760, false}},
        {"ufo6", place_of(sky.ufo6), {3600, 2760, false}},
        {"explosion", place_of(sky.explosion), {6600, 3120, false}},
        {"bomb, the hidden shot waiting at the ship's top edge", place_of(sky.bomb), {9480, 10160, false}},
        {"ufobomb, waiting at the motherships' height", place_of(sky.ufobomb), {9240, 2760, false}},
        {"Label1", place_of(sky.Label1), {3015, 600, false}},
    };
    for (const auto& p : places) EXPECT_EQ(p.seen, p.start) << p.name;
    EXPECT_EQ(sky.Label1.Caption, "");

    // Fifteen shown copies of the template, and no sixteenth.
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(sky.ufo1.exists(i));
        EXPECT_TRUE(sky.ufo1(i).Visible);
        EXPECT_EQ(sky.ufo1(i).Width, 915);
        EXPECT_EQ(sky.ufo1(i).Height, 885);
        EXPECT_EQ(sky.ufo1(i).border, runtime::BorderStyle::FixedSingle);
    }
    EXPECT_FALSE(sky.ufo1.exists(16));
    try {
        sky.ufo1(16);
        ADD_FAILURE() << "element 16 exists";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), 9);
    }
}

// The template and the whole formation start above the top edge: nothing of them is seen at start.
TEST(Startup, TheFormationAndTheTemplateStartOutOfSight) {
    SkyOnScreen s;
    s.load();
    for (int i = 0; i <= 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(s.sky.ufo1(i).Top + s.sky.ufo1(i).Height, 0);
    }
    // Only the ship shows: outside its box the screen is background, or a star should the field have set one.
    const auto ship_x = static_cast<int>(s.sky.player.Left / 15), ship_y = static_cast<int>(s.sky.player.Top / 15);
    for (int y = 0; y < s.screen.height(); ++y) {
        for (int x = 0; x < s.screen.width(); ++x) {
            if (x >= ship_x && x < ship_x + 70 && y >= ship_y && y < ship_y + 55) continue;
            const std::uint32_t pixel = s.screen.pixel(x, y);
            ASSERT_TRUE(pixel == 0u || pixel == runtime::to_pixel(runtime::RGB(255, 250, 250))) << x << ", " << y;
        }
    }
}

}  // namespace
