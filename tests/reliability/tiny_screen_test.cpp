// Screens so small that the ship's line, 2500 twips above the bottom edge, lies above the top edge: 1 x 1 pixel
// (15 x 15 twips, the ship's top at -2485) and 64 x 48 (960 x 720 twips, the ship's top at -1780). The rules still
// hold exactly; these tests pin what they make of such a screen.
//
// The formation starts above the top edge and its rows wrap to -885 + 35 once their top reaches the bottom edge,
// so after their first fall they never come up to the ship's line again; rows 2 and 3 start higher than the ship
// and cross its line once. The motherships fly at 2760, far below the ship's top, so the mothership bomb lies at
// or below it from the moment it is released.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/sky_fixture.h"

namespace {

using game_test::quits;
using game_test::SkyOnScreen;

struct TinySize {
    int width_px;
    int height_px;
};

constexpr TinySize k_tiny_sizes[] = {{1, 1}, {64, 48}};

std::string name_of(const TinySize& size) {
    return std::to_string(size.width_px) + " x " + std::to_string(size.height_px);
}

// One round of the loop: the star frame comes half a period before the tick.
void round_of_timers(SkyOnScreen& game) {
    game.star_frame();
    game.tick();
}

TEST(TinyScreen, ShipLeftAtItsDesignPlaceIsNeverReached) {
    // Nothing on these screens ever reaches x = 6960: no mothership passes over the ship, so no bomb is released
    // there, and no alien's column holds its corner. A player who never touches the mouse plays forever.
    for (const TinySize& size : k_tiny_sizes) {
        SCOPED_TRACE(name_of(size));
        SkyOnScreen game(size.width_px, size.height_px);
        game.load();
        ASSERT_EQ(game.sky.player.Top, game.sky.Height - 2500);
        ASSERT_LT(game.sky.player.Top, 0);
        ASSERT_EQ(game.sky.player.Left, 6960);

        bool row_crossed_ship_line = false;
        const bool ended = quits([&] {
            for (int tick = 0; tick < 1000; ++tick) {
                round_of_timers(game);
                for (int i = 6; i <= 15; ++i) {
                    const auto& alien = game.sky.ufo1(i);
                    if (alien.Top <= game.sky.player.Top && game.sky.player.Top <= alien.Top + alien.Height)
                        row_crossed_ship_line = true;
                }
            }
        });
        EXPECT_FALSE(ended);
        EXPECT_TRUE(row_crossed_ship_line);
        EXPECT_EQ(game.sky.hits, 0);
        EXPECT_EQ(game.sky.crashes, 0);
        EXPECT_TRUE(game.sounds.empty());
        // After their first fall all rows cycle below the ship's line.
        for (int i = 1; i <= 15; ++i) EXPECT_GT(game.sky.ufo1(i).Top, game.sky.player.Top) << "alien " << i;
    }
}

TEST(TinyScreen, ShipUnderThePointerIsBombedFromBelowTheBottomEdgeWithinTwoTicks) {
    // Wherever the pointer brings the ship, a shown mothership passes over its span within two ticks and releases
    // the bomb there. The bomb rule has no bottom edge: the bomb, below the window's bottom edge, hits the ship
    // above the window's top edge. It ends the game before any alien gets near.
    for (const TinySize& size : k_tiny_sizes) {
        for (int x_px = 0; x_px < size.width_px; ++x_px) {
            SCOPED_TRACE(name_of(size) + ", pointer at pixel " + std::to_string(x_px));
            SkyOnScreen game(size.width_px, size.height_px);
            game.load();
            game.sky.Form_MouseMove(0, 0, static_cast<float>(x_px * 15), 0);
            int ticks = 0;
            const bool ended = quits([&] {
                for (; ticks < 2; ++ticks) round_of_timers(game);
            });
            ASSERT_TRUE(ended);
            EXPECT_EQ(game.sky.outcome, 2);
            EXPECT_EQ(game.sky.crashes, 0);
            EXPECT_EQ(game.sky.hits, 0);
            EXPECT_GT(game.sky.ufobomb.Top, game.sky.Height);
            EXPECT_LE(game.sky.player.Left, game.sky.ufobomb.Left);
            EXPECT_LE(game.sky.ufobomb.Left, game.sky.player.Left + game.sky.player.Width);
            EXPECT_EQ(game.sounds, std::vector<std::string>{"c:\\asound\\haga.wav"});
        }
    }
}

TEST(TinyScreen, NarrowScreenShowsUfo5FromTheFirstSubStep) {
    // ufo6's design place, 3600, is at or past the right edge of a screen up to 240 pixels wide, so its right exit
    // comes in the very first sub-step and shows ufo5, which on a wider screen makes its first run hidden.
    struct Case {
        TinySize size;
        bool ufo5_shown;
        float ufo6_left;
    };
    const Case cases[] = {{{64, 48}, true, 3600 - 1050}, {{1, 1}, true, 3600 - 1050}, {{1035, 844}, false, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.size));
        SkyOnScreen game(c.size.width_px, c.size.height_px);
        game.load();
        game.sky.substeps = 1;
        game.tick();
        EXPECT_EQ(game.sky.ufo5.Visible, c.ufo5_shown);
        EXPECT_EQ(game.sky.ufo5.Left, 1200 - 25);
        EXPECT_FALSE(game.sky.ufo6.Visible);
        EXPECT_EQ(game.sky.ufo6.Left, c.ufo6_left);
        EXPECT_EQ(game.sky.sweepright, 0);
    }
}

TEST(TinyScreen, ShipAboveTheTopEdgeIsStillRunIntoByTheThirdRow) {
    // On 64 x 48 the third row's first alien (Left -350.833) is the one alien whose column a ship under the pointer
    // can stand in (ship Left from -525 to 420). It crosses the ship's line at -1780 in its first fall, in the
    // eleventh tick; the ship, kept out of the bombs' way at its design place until then, is run into. A crash is
    // only possible in that first fall, so the crash limit is never reached here: the bomb ends the game a tick
    // later.
    SkyOnScreen game(64, 48);
    game.load();
    for (int tick = 0; tick < 10; ++tick) ASSERT_FALSE(quits([&] { round_of_timers(game); })) << "tick " << tick;
    ASSERT_EQ(game.sky.crashes, 0);
    ASSERT_TRUE(game.sky.ufo1(11).Visible);

    game.sky.Form_MouseMove(0, 0, 30 * 15, 0);  // ship Left -75, inside alien 11's column
    ASSERT_FALSE(quits([&] { round_of_timers(game); }));
    EXPECT_EQ(game.sky.crashes, 1);
    EXPECT_FALSE(game.sky.ufo1(11).Visible);
    EXPECT_EQ(game.sky.explosion.Left, game.sky.ufo1(11).Left);
    EXPECT_LE(game.sky.explosion.Top, game.sky.player.Top);
    EXPECT_GE(game.sky.explosion.Top + game.sky.ufo1(11).Height, game.sky.player.Top);
    EXPECT_TRUE(game.sky.player.Visible);

    EXPECT_TRUE(quits([&] { round_of_timers(game); }));
    EXPECT_EQ(game.sky.outcome, 2);
    EXPECT_EQ(game.sky.crashes, 1);
    EXPECT_GT(game.sky.ufobomb.Top, game.sky.Height);
}

}  // namespace
