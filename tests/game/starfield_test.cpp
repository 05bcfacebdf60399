// The star field: seeding, the fall and the wrap, the erase that leaves protected colours alone, the snow paint,
// and the explosion cleared at the end of every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/sky_fixture.h"

namespace {

using runtime::Colour;
using runtime::RGB;
using runtime::Single;

constexpr Colour k_snow = RGB(255, 250, 250);
constexpr Colour k_black = RGB(0, 0, 0);

bool whole(Single value) { return std::floor(value) == value; }

// A random place as seeding and wrapping draw it: the product in double precision, floored.
Single expected_place(runtime::Random& generator, Single extent) {
    return static_cast<Single>(std::floor(static_cast<double>(generator.next()) * static_cast<double>(extent)));
}

struct SeededSky : game_test::SkyOnScreen {
    explicit SeededSky(std::uint32_t seed = 4711) {
        sky.random().fix_seed(seed);
        load();
    }

    // Puts every star at a known place in one row near the top, far from where the tests paint, and where no
    // star wraps in the next frames.
    void line_up_stars() {
        for (int i = 1; i <= 100; ++i) {
            sky.starx(i) = static_cast<Single>(i * 150);
            sky.stary(i) = 600;
        }
    }
};

TEST(Starfield, SeedingPlacesWholeStarsInsideTheSurfaceDrawingTwoNumbersEachXFirst) {
    for (std::uint32_t seed : {1u, 4711u, 0x5A5A5Au, 0xFFFFFFu}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game_test::SkyOnScreen f;
        f.sky.random().fix_seed(seed);
        const auto draws_before = f.sky.random().draws();
        f.load();
        EXPECT_EQ(f.sky.random().draws() - draws_before, 200u);

        runtime::Random generator;
        generator.seed(seed);
        const Single first_x = expected_place(generator, f.sky.ScaleWidth);
        const Single first_y = expected_place(generator, f.sky.ScaleHeight);
        EXPECT_EQ(f.sky.starx(1), first_x);
        EXPECT_EQ(f.sky.stary(1), first_y);

        for (int i = 1; i <= 100; ++i) {
            SCOPED_TRACE("star " + std::to_string(i));
            const Single x = f.sky.starx(i), y = f.sky.stary(i);
            EXPECT_TRUE(whole(x) && whole(y)) << x << ", " << y;
            EXPECT_TRUE(x >= 0 && x < f.sky.ScaleWidth) << x;
            EXPECT_TRUE(y >= 0 && y < f.sky.ScaleHeight) << y;
            EXPECT_EQ(f.sky.starspeed(i), 50);
        }
        EXPECT_EQ(f.sky.starx(0), 0);
        EXPECT_EQ(f.sky.stary(0), 0);
        EXPECT_EQ(f.sky.starspeed(0), 0);
    }
}

// Seeding paints nothing; the first frame erases at the seeded places (black on black) and paints 50 lower.
TEST(Starfield, FirstFramePaintsEveryStarFiftyTwipsBelowItsSeededPlace) {
    SeededSky f;
    std::vector<Single> seeded_x(101), seeded_y(101);
    std::set<std::pair<int, int>> seeded, painted;
    for (int i = 1; i <= 100; ++i) {
        seeded_x[i] = f.sky.starx(i);
        seeded_y[i] = f.sky.stary(i);
        seeded.insert({runtime::twips_to_pixel(seeded_x[i]), runtime::twips_to_pixel(seeded_y[i])});
    }
    for (const auto& [x, y] : seeded) ASSERT_EQ(f.sky.surface_pixel(x, y), 0u) << "seeding painted " << x << ", " << y;

    f.star_frame();
    for (int i = 1; i <= 100; ++i) {
        SCOPED_TRACE("star " + std::to_string(i));
        if (seeded_y[i] + 50 < f.sky.Height) {
            EXPECT_EQ(f.sky.starx(i), seeded_x[i]);
            EXPECT_EQ(f.sky.stary(i), seeded_y[i] + 50);
        } else {
            EXPECT_EQ(f.sky.stary(i), 0);
        }
        painted.insert({runtime::twips_to_pixel(f.sky.starx(i)), runtime::twips_to_pixel(f.sky.stary(i))});
    }
    for (const auto& [x, y] : painted)
        EXPECT_EQ(f.sky.surface_pixel(x, y), runtime::to_pixel(k_snow)) << x << ", " << y;
    for (const auto& place : seeded) {
        if (painted.count(place)) continue;
        EXPECT_EQ(f.sky.surface_pixel(place.first, place.second), 0u) << place.first << ", " << place.second;
    }
}

// A star's own pixel goes back to the background in the next frame, so the field leaves no trail.
TEST(Starfield, SnowStarIsErasedInTheNextFrame) {
    SeededSky f;
    f.line_up_stars();
    f.star_frame();
    const Single x = f.sky.starx(10);
    EXPECT_EQ(f.sky.Point(x, 650), k_snow);
    f.star_frame();
    EXPECT_EQ(f.sky.Point(x, 650), k_black);
    EXPECT_EQ(f.sky.Point(x, 700), k_snow);
    EXPECT_EQ(f.sky.stary(10), 700);
}

// What lies under a star when its frame begins: the protected colours stay, anything else is erased to the
// window's current BackColor. Either way the star falls and is painted in snow at its new place.
TEST(Starfield, EraseLeavesProtectedColoursAndClearsEverythingElse) {
    struct Case {
        const char* name;
        Colour under;
        bool kept;
    };
    constexpr Colour k_navy = RGB(0, 0, 128);
    const std::vector<Case> cases = {
        {"forest green", RGB(34, 139, 34), true},
        {"white", RGB(255, 255, 255), true},
        {"firebrick", RGB(178, 34, 34), true},
        {"sienna", RGB(160, 82, 45), true},
        {"red", RGB(255, 0, 0), true},
        {"green", RGB(0, 255, 0), true},
        {"blue", RGB(0, 0, 255), true},
        {"snow", k_snow, false},
        {"almost white", RGB(255, 255, 254), false},
        {"almost green", RGB(0, 254, 0), false},
        {"cyan, the bomb's fill", RGB(0, 192, 192), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeededSky f;
        f.line_up_stars();
        f.sky.starx(42) = 7500;
        f.sky.stary(42) = 6000;
        f.sky.PSet(7500, 6000, c.under);
        f.sky.BackColor = k_navy;  // not black, so that the erase shows which colour it paints
        f.star_frame();
        EXPECT_EQ(f.sky.Point(7500, 6000), c.kept ? c.under : k_navy);
        EXPECT_EQ(f.sky.stary(42), 6050);
        EXPECT_EQ(f.sky.starx(42), 7500);
        EXPECT_EQ(f.sky.Point(7500, 6050), k_snow);
    }
}

// The wrap compares the fallen y with Height, equality included, and draws a fresh x over Width.
TEST(Starfield, StarReachingHeightWrapsToTheTopAndOneTwipShortDoesNot) {
    SeededSky f;
    f.line_up_stars();
    const Single height = f.sky.Height;
    f.sky.stary(20) = height - 50;  // falls onto Height: wraps
    f.sky.stary(21) = height - 51;  // falls onto Height - 1: stays, on the last row
    runtime::Random generator = f.sky.random();
    const Single fresh_x = expected_place(generator, f.sky.Width);
    f.star_frame();

    EXPECT_EQ(f.sky.stary(20), 0);
    EXPECT_EQ(f.sky.starx(20), fresh_x);
    EXPECT_TRUE(whole(fresh_x) && fresh_x >= 0 && fresh_x < f.sky.Width) << fresh_x;
    EXPECT_EQ(f.sky.Point(fresh_x, 0), k_snow);

    EXPECT_EQ(f.sky.stary(21), height - 1);
    EXPECT_EQ(f.sky.starx(21), 21 * 150);
    EXPECT_EQ(f.sky.Point(21 * 150, height - 1), k_snow);
    EXPECT_EQ(f.sky.stary(0), 0);
    EXPECT_EQ(f.sky.starx(0), 0);
}

// After seeding, numbers are drawn only at wraps: one per wrapping star, in ascending star order.
TEST(Starfield, NumbersAreDrawnOnlyAtWrapsOnePerStarInStarOrder) {
    SeededSky f;
    f.line_up_stars();
    const auto before_quiet_frame = f.sky.random().draws();
    f.star_frame();
    EXPECT_EQ(f.sky.random().draws(), before_quiet_frame);

    for (int i : {3, 40, 99}) f.sky.stary(i) = f.sky.Height - 10;
    runtime::Random generator = f.sky.random();
    const auto before = f.sky.random().draws();
    f.star_frame();
    EXPECT_EQ(f.sky.random().draws() - before, 3u);
    for (int i : {3, 40, 99}) {
        SCOPED_TRACE("star " + std::to_string(i));
        EXPECT_EQ(f.sky.stary(i), 0);
        EXPECT_EQ(f.sky.starx(i), expected_place(generator, f.sky.Width));
    }
}

TEST(Starfield, EveryFrameEndsWithTheExplosionHidden) {
    SeededSky f;
    for (int frame = 0; frame < 2; ++frame) {
        f.sky.explosion.Visible = true;
        f.star_frame();
        EXPECT_FALSE(f.sky.explosion.Visible) << "frame " << frame;
    }
    f.star_frame();
    EXPECT_FALSE(f.sky.explosion.Visible);
}

// The frame sets DrawWidth to 1 itself: a star is one pixel whatever the width was before.
TEST(Starfield, FramePaintsSinglePixelsWhateverTheDrawWidthWas) {
    SeededSky f;
    f.line_up_stars();
    f.sky.DrawWidth = 3;
    f.star_frame();
    EXPECT_EQ(f.sky.DrawWidth, 1);
    const Single x = f.sky.starx(50);
    EXPECT_EQ(f.sky.Point(x, 650), k_snow);
    for (const auto& [dx, dy] : std::vector<std::pair<Single, Single>>{{-15, 0}, {15, 0}, {0, -15}, {0, 15}})
        EXPECT_EQ(f.sky.Point(x + dx, 650 + dy), k_black) << dx << ", " << dy;
}

}  // namespace
