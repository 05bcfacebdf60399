// The game tick: the formation's row turns and wrap, the mothership cycle, the rising shot, the bomb's release,
// fall and reset. Each test arranges the playfield so that the hit rules stay out of the way unless it means them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/sky_fixture.h"

namespace {

using game_test::SkyOnScreen;
using runtime::Single;

constexpr Single k_ship_width = 1050;        // the ship's picture, 70 pixels
constexpr Single k_mothership_width = 1050;  // both motherships' pictures, 70 pixels
constexpr Single k_template_height = 885;
constexpr Single k_bomb_height = 495;

// Parks the ship far beyond the right edge, where no alien, mothership or bomb ever comes: no crash, no release,
// no bomb hit.
void move_ship_out_of_reach(game::Sky& sky) { sky.player.Left = 4 * sky.Width; }

// Runs `check` on a freshly loaded 1035 x 844 sky with its window's left at 0 and at 100 pixels, one sub-step a
// tick, the ship out of every bomb's reach.
template <typename Check>
void at_both_window_lefts(Check check) {
    for (int window_left_px : {0, 100}) {
        SCOPED_TRACE("window left " + std::to_string(window_left_px) + " px");
        SkyOnScreen f(1035, 844, window_left_px, 0);
        f.load();
        move_ship_out_of_reach(f.sky);
        f.sky.substeps = 1;
        check(f);
    }
}

// ---- the formation ----

struct WrapCase {
    const char* name;
    int window_top_px;
    Single start_top;  // for the 844-pixel-high screen: the window's Height is 12660
    bool visible;
    bool wraps;
};

TEST(Tick, FormationElementWrapsOnceItsTopReachesTheWindowsHeight) {
    const Single height = 12660;
    const WrapCase cases[] = {
        {"at the Height", 0, height, true, true},
        {"at the Height, hidden", 0, height, false, true},
        {"past the Height", 0, height + 700, true, true},
        {"past the Height, hidden", 0, height + 700, false, true},
        {"one twip above", 0, height - 1, true, false},
        {"just below the Height", 0, std::nextafter(height, 0.0f), true, false},
        {"one twip above, hidden", 0, height - 1, false, false},
        {"window Top 600, at the Height", 40, height, true, true},
        {"window Top 600, one twip above", 40, height - 1, true, false},
        // The bound is the window's Height, not its bottom edge on the screen (Top + Height).
        {"window Top 600, past the Height but above Top + Height", 40, 600 + height - 1, true, true},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkyOnScreen f(1035, 844, 0, c.window_top_px);
        f.load();
        move_ship_out_of_reach(f.sky);
        ASSERT_EQ(f.sky.Height, height);
        ASSERT_EQ(f.sky.ufo1(0).Height, k_template_height);
        f.sky.substeps = 1;
        f.sky.ufo1(3).Top = c.start_top;
        f.sky.ufo1(3).Visible = c.visible;
        const Single left = f.sky.ufo1(3).Left;

        f.tick();

        const Single expected = c.wraps ? f.sky.Top - k_template_height + 35 : c.start_top + Single{35};
        EXPECT_EQ(f.sky.ufo1(3).Top, expected);
        EXPECT_EQ(f.sky.ufo1(3).Left, left);
        EXPECT_EQ(f.sky.ufo1(3).Visible, c.visible);
    }
}

TEST(Tick, EachSubStepMovesOnlyTheRowWhoseTurnItIs) {
    struct Turn {
        runtime::Integer rowturn;
        int first, last;  // the row's elements
        runtime::Integer next;
    };
    const Turn turns[] = {{1, 1, 5, 2}, {2, 6, 10, 3}, {3, 11, 15, 1}};
    for (const Turn& t : turns) {
        SCOPED_TRACE("rowturn " + std::to_string(t.rowturn));
        SkyOnScreen f;
        f.load();
        f.sky.substeps = 1;
        f.sky.rowturn = t.rowturn;
        std::vector<Single> before;
        for (int i = 0; i <= 15; ++i) before.push_back(f.sky.ufo1(i).Top);

        f.tick();

        EXPECT_EQ(f.sky.rowturn, t.next);
        for (int i = 0; i <= 15; ++i) {
            const bool in_row = i >= t.first && i <= t.last;
            EXPECT_EQ(f.sky.ufo1(i).Top, before[i] + (in_row ? 35 : 0)) << "element " << i;
        }
    }
}

TEST(Tick, AnEventMovesEveryRowFifteenTimesHiddenOrNotAndEndsOnTheSameTurn) {
    SkyOnScreen f;
    f.load();
    ASSERT_EQ(f.sky.substeps, 45);
    ASSERT_EQ(f.sky.rowturn, 1);
    // One destroyed alien in each row: hidden elements move as well.
    for (int i : {2, 7, 12}) f.sky.ufo1(i).Visible = false;
    std::vector<Single> lefts, tops;
    for (int i = 0; i <= 15; ++i) {
        lefts.push_back(f.sky.ufo1(i).Left);
        tops.push_back(f.sky.ufo1(i).Top);
    }

    f.tick();

    EXPECT_EQ(f.sky.rowturn, 1);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(f.sky.ufo1(i).Top, tops[i] + 15 * 35) << "element " << i;
        EXPECT_EQ(f.sky.ufo1(i).Left, lefts[i]) << "element " << i;
    }
    // The template never moves.
    EXPECT_EQ(f.sky.ufo1(0).Top, tops[0]);
    EXPECT_EQ(f.sky.ufo1(0).Left, lefts[0]);
    EXPECT_TRUE(f.sky.ufo1(0).Visible);

    // The turn carries over from one event to the next.
    f.sky.rowturn = 2;
    f.tick();
    EXPECT_EQ(f.sky.rowturn, 2);
}

// ---- the motherships ----

TEST(Tick, Ufo5LeavesExactlyAtTheLeftEdgeAndUfo6EntersAndMovesInTheSameSubStep) {
    for (int window_left_px : {0, 100}) {
        for (bool ufo5_visible : {true, false}) {
            SCOPED_TRACE("window left " + std::to_string(window_left_px) + " px, ufo5 " +
                         (ufo5_visible ? "shown" : "hidden"));
            SkyOnScreen f(1035, 844, window_left_px, 0);
            f.load();
            move_ship_out_of_reach(f.sky);
            ASSERT_EQ(f.sky.ufo5.Width, k_mothership_width);
            f.sky.substeps = 1;
            f.sky.sweepright = 0;
            f.sky.ufo5.Visible = ufo5_visible;
            f.sky.ufo5.Left = f.sky.Left - f.sky.ufo5.Width;
            f.sky.ufo6.Visible = false;

            f.tick();

            EXPECT_FALSE(f.sky.ufo5.Visible);
            EXPECT_EQ(f.sky.ufo5.Left, f.sky.Width + f.sky.Left);
            EXPECT_EQ(f.sky.sweepright, 1);
            EXPECT_TRUE(f.sky.ufo6.Visible);
            EXPECT_EQ(f.sky.ufo6.Left, f.sky.Left - f.sky.ufo6.Width + 25);
        }
    }
}

TEST(Tick, Ufo5OneTwipShortOfTheLeftEdgeFliesOnAndLeavesInTheNextSubStep) {
    at_both_window_lefts([](SkyOnScreen& f) {
        f.sky.ufo5.Visible = true;
        const Single edge = f.sky.Left - f.sky.ufo5.Width;
        f.sky.ufo5.Left = edge + 1;
        const Single ufo6_left = f.sky.ufo6.Left;

        f.tick();

        EXPECT_TRUE(f.sky.ufo5.Visible);
        EXPECT_EQ(f.sky.ufo5.Left, edge + 1 - 25);
        EXPECT_EQ(f.sky.sweepright, 0);
        EXPECT_FALSE(f.sky.ufo6.Visible);
        EXPECT_EQ(f.sky.ufo6.Left, ufo6_left);

        f.tick();

        EXPECT_FALSE(f.sky.ufo5.Visible);
        EXPECT_EQ(f.sky.sweepright, 1);
        EXPECT_TRUE(f.sky.ufo6.Visible);
    });
}

TEST(Tick, Ufo6LeavesExactlyAtTheWindowsWidthStepsBackByItsOwnWidthAndUfo5MovesOn) {
    at_both_window_lefts([](SkyOnScreen& f) {
        // As ufo5's exit left things: ufo6 active, ufo5 hidden just past the right edge.
        f.sky.sweepright = 1;
        f.sky.ufo5.Visible = false;
        f.sky.ufo5.Left = f.sky.Width + f.sky.Left;
        f.sky.ufo6.Visible = true;
        // The bound is the Width, even where the window's right edge lies further right.
        f.sky.ufo6.Left = f.sky.Width;

        f.tick();

        EXPECT_FALSE(f.sky.ufo6.Visible);
        EXPECT_EQ(f.sky.ufo6.Left, f.sky.Width - k_mothership_width);
        EXPECT_EQ(f.sky.sweepright, 0);
        EXPECT_TRUE(f.sky.ufo5.Visible);
        EXPECT_EQ(f.sky.ufo5.Left, f.sky.Width + f.sky.Left - 25);
    });
}

TEST(Tick, Ufo6OneTwipShortOfTheWindowsWidthFliesOn) {
    SkyOnScreen f;
    f.load();
    move_ship_out_of_reach(f.sky);
    f.sky.substeps = 1;
    f.sky.sweepright = 1;
    f.sky.ufo5.Visible = false;
    f.sky.ufo5.Left = f.sky.Width;
    f.sky.ufo6.Visible = true;
    f.sky.ufo6.Left = f.sky.Width - 1;

    f.tick();

    EXPECT_TRUE(f.sky.ufo6.Visible);
    EXPECT_EQ(f.sky.ufo6.Left, f.sky.Width + 24);
    EXPECT_EQ(f.sky.sweepright, 1);
    EXPECT_FALSE(f.sky.ufo5.Visible);
    EXPECT_EQ(f.sky.ufo5.Left, f.sky.Width);
}

TEST(Tick, ActiveMothershipMovesWhileHiddenAndTheOtherWaits) {
    for (runtime::Integer sweepright : std::initializer_list<runtime::Integer>{0, 1}) {
        SCOPED_TRACE("sweepright " + std::to_string(sweepright));
        SkyOnScreen f;
        f.load();
        move_ship_out_of_reach(f.sky);
        f.sky.sweepright = sweepright;
        f.sky.ufo5.Visible = false;
        f.sky.ufo6.Visible = false;
        const Single ufo5_left = f.sky.ufo5.Left, ufo6_left = f.sky.ufo6.Left;
        const Single ufo5_top = f.sky.ufo5.Top, ufo6_top = f.sky.ufo6.Top;

        f.tick();

        const Single run = 45 * 25;
        EXPECT_EQ(f.sky.ufo5.Left, sweepright == 0 ? ufo5_left - run : ufo5_left);
        EXPECT_EQ(f.sky.ufo6.Left, sweepright == 1 ? ufo6_left + run : ufo6_left);
        EXPECT_EQ(f.sky.ufo5.Top, ufo5_top);
        EXPECT_EQ(f.sky.ufo6.Top, ufo6_top);
        EXPECT_FALSE(f.sky.ufo5.Visible);
        EXPECT_FALSE(f.sky.ufo6.Visible);
        EXPECT_EQ(f.sky.sweepright, sweepright);
    }
}

// ---- the shot ----

TEST(Tick, HiddenShotKeepsRisingWithoutLimit) {
    SkyOnScreen f;
    f.load();
    move_ship_out_of_reach(f.sky);
    ASSERT_FALSE(f.sky.bomb.Visible);
    const Single start = f.sky.bomb.Top, left = f.sky.bomb.Left;

    f.tick();
    EXPECT_EQ(f.sky.bomb.Top, start - 45 * 50);

    // A hundred events take it far above the screen, still rising and still hidden.
    for (int event = 2; event <= 100; ++event) f.tick();
    EXPECT_EQ(f.sky.bomb.Top, start - 100 * 45 * 50);
    EXPECT_EQ(f.sky.bomb.Left, left);
    EXPECT_FALSE(f.sky.bomb.Visible);
    EXPECT_EQ(f.sky.hits, 0);
}

// ---- the mothership bomb ----

TEST(Tick, VisibleMothershipOverEitherEndOfTheShipReleasesTheBombWithoutMovingItsTop) {
    struct ReleaseCase {
        const char* name;
        int mothership;  // 5 or 6
        Single offset;   // the mothership's Left after its move, from the ship's Left
        bool visible;
        bool releases;
    };
    const ReleaseCase cases[] = {
        {"ufo5 at the ship's left end", 5, 0, true, true},
        {"ufo5 at the ship's right end", 5, k_ship_width, true, true},
        {"ufo5 one twip left of the ship", 5, -1, true, false},
        {"ufo5 one twip right of the ship", 5, k_ship_width + 1, true, false},
        {"ufo5 hidden at the ship's left end", 5, 0, false, false},
        {"ufo5 hidden over the ship", 5, 500, false, false},
        {"ufo6 at the ship's left end", 6, 0, true, true},
        {"ufo6 at the ship's right end", 6, k_ship_width, true, true},
        {"ufo6 one twip left of the ship", 6, -1, true, false},
        {"ufo6 one twip right of the ship", 6, k_ship_width + 1, true, false},
        {"ufo6 hidden over the ship", 6, 500, false, false},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkyOnScreen f;
        f.load();
        ASSERT_EQ(f.sky.player.Width, k_ship_width);
        f.sky.substeps = 1;
        f.sky.ufo5.Visible = false;
        f.sky.ufo6.Visible = false;
        // The mothership moves (step of 25) before the release is tested.
        const Single over = f.sky.player.Left + c.offset;
        if (c.mothership == 5) {
            f.sky.sweepright = 0;
            f.sky.ufo5.Visible = c.visible;
            f.sky.ufo5.Left = over + 25;
        } else {
            f.sky.sweepright = 1;
            f.sky.ufo6.Visible = c.visible;
            f.sky.ufo6.Left = over - 25;
        }
        // Neither the motherships' height nor the design place: the release must leave the Top alone.
        f.sky.ufobomb.Top = 5000;
        f.sky.ufobomb.Left = 100;

        f.tick();

        if (c.releases) {
            EXPECT_EQ(f.sky.bombfalling, 1);
            EXPECT_TRUE(f.sky.ufobomb.Visible);
            EXPECT_EQ(f.sky.ufobomb.Left, over + 525);
            EXPECT_EQ(f.sky.ufobomb.Top, 5000 + 60);
        } else {
            EXPECT_EQ(f.sky.bombfalling, 0);
            EXPECT_FALSE(f.sky.ufobomb.Visible);
            EXPECT_EQ(f.sky.ufobomb.Left, 100);
            EXPECT_EQ(f.sky.ufobomb.Top, 5000);
        }
    }
}

TEST(Tick, BombLeavesAtTheMothershipsLeftPlusHalfItsWidthRoundedThenHalvedInIntegers) {
    struct HalfCase {
        Single width;
        Single h;
    };
    const HalfCase cases[] = {
        {1050, 525},    {1051, 525},     // halved in integers, not 525.5
        {1050.4f, 525},                  // rounded first
        {1049.6f, 525}, {1051.5f, 526},  // 1052 after rounding, not 1051 truncated
        {1.5f, 1},      {0.5f, 0},       // 0.5 rounds to even: 0
    };
    for (const HalfCase& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        SkyOnScreen f;
        f.load();
        f.sky.substeps = 1;
        f.sky.ufo5.Visible = true;
        f.sky.ufo5.Width = c.width;
        // A Left between whole twips: the sum is kept as a single, not rounded.
        const Single over = f.sky.player.Left + 100.25f;
        f.sky.ufo5.Left = over + 25;

        f.tick();

        EXPECT_EQ(f.sky.bombfalling, 1);
        EXPECT_EQ(f.sky.ufobomb.Left, over + c.h);
    }
}

TEST(Tick, BombFollowsAVisibleMothershipOverTheShipWhileItKeepsFalling) {
    SkyOnScreen f;
    f.load();
    f.sky.substeps = 1;
    const Single ship = f.sky.player.Left;
    f.sky.ufo5.Visible = true;
    // After its first move ufo5 stands over the ship's right end; 43 sub-steps later over its left end.
    f.sky.ufo5.Left = ship + k_ship_width + 25;
    const Single start_top = f.sky.ufobomb.Top;
    ASSERT_LT(start_top + 50 * 60, f.sky.player.Top) << "the bomb must not reach the ship during this test";

    for (int k = 1; k <= 50; ++k) {
        SCOPED_TRACE("sub-step " + std::to_string(k));
        f.tick();
        const Single last_over_ship = static_cast<Single>(std::min(k, 43));
        EXPECT_EQ(f.sky.ufobomb.Left, ship + k_ship_width - 25 * (last_over_ship - 1) + 525);
        EXPECT_EQ(f.sky.ufobomb.Top, start_top + static_cast<Single>(60 * k));
        EXPECT_TRUE(f.sky.ufobomb.Visible);
        EXPECT_EQ(f.sky.bombfalling, 1);
    }

    // One event of 45 sub-steps from the same start ends the same way.
    SkyOnScreen g;
    g.load();
    g.sky.ufo5.Visible = true;
    g.sky.ufo5.Left = ship + k_ship_width + 25;
    g.tick();
    EXPECT_EQ(g.sky.ufobomb.Left, ship + 525);
    EXPECT_EQ(g.sky.ufobomb.Top, start_top + 45 * 60);
}

TEST(Tick, BombPastTheBottomFallsOnToTheEndOfTheEventBeforeTheBombRuleSeesIt) {
    SkyOnScreen f;
    f.load();
    // Within the ship's span, its bottom edge at the window's bottom after the first sub-step.
    f.sky.ufobomb.Left = f.sky.player.Left + 525;
    const Single start = f.sky.Height - k_bomb_height - 60;
    f.sky.ufobomb.Top = start;
    f.sky.ufobomb.Visible = true;
    f.sky.bombfalling = 1;

    EXPECT_TRUE(game_test::quits([&] { f.tick(); }));

    EXPECT_EQ(f.sky.outcome, 2);
    // The bomb rule found it where 45 sub-steps of falling had taken it; no reset ran before it.
    EXPECT_EQ(f.sky.ufobomb.Top, start + 45 * 60);
}

TEST(Tick, BombAtTheBottomIsPutBackAtUfo5sHeightOnlyAfterTheLastSubStep) {
    struct ResetCase {
        const char* name;
        runtime::Integer substeps;
        runtime::Integer bombfalling;
        runtime::Integer sweepright;
        Single start_top;  // for the window's Height of 12660
        bool resets;
        Single end_top_if_kept;
    };
    const Single height = 12660;
    const ResetCase cases[] = {
        {"falling, bottom past the window's bottom early in the event", 45, 1, 0, height - k_bomb_height - 60, true, 0},
        {"falling, released by ufo6", 45, 1, 1, height - k_bomb_height - 60, true, 0},
        {"not falling, bottom exactly at the window's bottom", 1, 0, 0, height - k_bomb_height, true, 0},
        {"not falling, bottom one twip above", 1, 0, 0, height - k_bomb_height - 1, false, height - k_bomb_height - 1},
        {"falling, bottom one twip above after the event", 1, 1, 0, height - k_bomb_height - 61, false,
         height - k_bomb_height - 1},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkyOnScreen f;
        f.load();
        ASSERT_EQ(f.sky.Height, height);
        ASSERT_EQ(f.sky.ufobomb.Height, k_bomb_height);
        f.sky.substeps = c.substeps;
        f.sky.sweepright = c.sweepright;
        // Both motherships hidden, at heights of their own: the reset takes ufo5's.
        f.sky.ufo5.Visible = false;
        f.sky.ufo6.Visible = false;
        f.sky.ufo5.Top = 3000;
        f.sky.ufo6.Top = 4000;
        // Left of the ship's span, so that the bomb rule lets it pass.
        const Single left = f.sky.player.Left - 1000;
        f.sky.ufobomb.Left = left;
        f.sky.ufobomb.Top = c.start_top;
        f.sky.ufobomb.Visible = true;
        f.sky.bombfalling = c.bombfalling;

        f.tick();

        EXPECT_EQ(f.sky.ufobomb.Left, left);
        if (c.resets) {
            EXPECT_EQ(f.sky.ufobomb.Top, 3000);
            EXPECT_EQ(f.sky.bombfalling, 0);
            EXPECT_FALSE(f.sky.ufobomb.Visible);
        } else {
            EXPECT_EQ(f.sky.ufobomb.Top, c.end_top_if_kept);
            EXPECT_EQ(f.sky.bombfalling, c.bombfalling);
            EXPECT_TRUE(f.sky.ufobomb.Visible);
        }
    }
}

}  // namespace
