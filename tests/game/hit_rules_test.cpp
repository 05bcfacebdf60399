// The hit rules on a loaded sky with the sprites placed by hand: what the shot destroys, when an alien runs into
// the ship, when the bomb hits it, and the limits that end the game at the end of a sub-step.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/sky_fixture.h"

namespace {

using runtime::PictureBox;
using runtime::Single;

constexpr Single k_far = -100000;  // above and left of the playfield: nothing the tests move comes near
constexpr const char* k_saved_sound = "c:\\asound\\yehh.wav";
constexpr const char* k_failed_sound = "c:\\asound\\haga.wav";

// The next float past value in the given direction (-1, 0 or +1): the closest a corner can be to an edge.
Single nudge(Single value, int direction) {
    if (direction == 0) return value;
    return std::nextafter(
        value, direction < 0 ? -std::numeric_limits<Single>::infinity() : std::numeric_limits<Single>::infinity());
}

template <typename Sprite>
void place(Sprite& sprite, Single left, Single top, bool visible) {
    sprite.Left = left;
    sprite.Top = top;
    sprite.Visible = visible;
}

// A loaded sky with every alien and both motherships moved out of reach of the shot and the ship, so that a
// test sees only the sprites it places. The motherships stay clear of their exits and of the ship's span, so a
// tick neither swaps them nor releases the bomb.
struct ClearSky : game_test::SkyOnScreen {
    ClearSky() {
        load();
        for (int i = 1; i <= 15; ++i) place(sky.ufo1(i), k_far, k_far, true);
        place(sky.ufo5, sky.Width - 3000, k_far, false);
        place(sky.ufo6, 2000, k_far, false);
    }

    void fire_at(Single left, Single top) { place(sky.bomb, left, top, true); }

    bool tick_quits() {
        return game_test::quits([this] { tick(); });
    }
};

// --- the corner-in-box test ---

struct CornerCase {
    const char* where;
    Single fx;  // the corner at Left + fx * Width ...
    int nudge_x;
    Single fy;  // ... and Top + fy * Height, each nudged one float out or not at all
    int nudge_y;
    bool inside;
};

const std::vector<CornerCase> k_corner_cases = {
    {"on the left edge", 0, 0, 0.5f, 0, true},
    {"on the right edge", 1, 0, 0.5f, 0, true},
    {"on the top edge", 0.5f, 0, 0, 0, true},
    {"on the bottom edge", 0.5f, 0, 1, 0, true},
    {"on the top-left corner", 0, 0, 0, 0, true},
    {"on the bottom-right corner", 1, 0, 1, 0, true},
    {"just left of Left", 0, -1, 0.5f, 0, false},
    {"just above Top", 0.5f, 0, 0, -1, false},
    {"just right of the right edge", 1, +1, 0.5f, 0, false},
    {"just below the bottom edge", 0.5f, 0, 1, +1, false},
};

template <typename Target>
void corner_for(const CornerCase& c, const Target& target, Single& x, Single& y) {
    x = nudge(target.Left + c.fx * target.Width, c.nudge_x);
    y = nudge(target.Top + c.fy * target.Height, c.nudge_y);
}

// Every rule uses the one test; each case runs through the shot against an alien, the shot against a
// mothership and the crash of an alien into the ship.
TEST(HitRules, CornerOnAnEdgeIsInsideAndJustPastItIsOutside) {
    for (const CornerCase& c : k_corner_cases) {
        SCOPED_TRACE(c.where);
        Single x, y;
        {
            ClearSky f;
            place(f.sky.ufo1(3), 4500, 3000, true);
            corner_for(c, f.sky.ufo1(3), x, y);
            f.fire_at(x, y);
            f.sky.shot_rules();
            EXPECT_EQ(f.sky.hits, c.inside ? 1 : 0) << "shot against an alien";
            EXPECT_EQ(f.sky.ufo1(3).Visible, !c.inside);
        }
        {
            ClearSky f;
            place(f.sky.ufo5, 4500, 3000, true);
            corner_for(c, f.sky.ufo5, x, y);
            f.fire_at(x, y);
            f.sky.shot_rules();
            EXPECT_EQ(f.sky.hits, c.inside ? 1 : 0) << "shot against a mothership";
            EXPECT_EQ(f.sky.ufo5.Visible, !c.inside);
        }
        {
            ClearSky f;
            place(f.sky.ufo1(8), 4500, 3000, true);
            corner_for(c, f.sky.ufo1(8), x, y);
            place(f.sky.player, x, y, true);
            f.sky.crash_rule();
            EXPECT_EQ(f.sky.crashes, c.inside ? 1 : 0) << "alien against the ship";
            EXPECT_EQ(f.sky.ufo1(8).Visible, !c.inside);
        }
    }
}

// --- the shot rules ---

TEST(HitRules, ShotThroughMothershipAndAlienScoresTwoAndExplodesOnTheAlien) {
    ClearSky f;
    place(f.sky.ufo5, 5000, 3000, true);
    place(f.sky.ufo1(3), 5100, 2900, true);
    f.fire_at(5200, 3100);
    f.sky.shot_rules();
    EXPECT_EQ(f.sky.hits, 2);
    EXPECT_FALSE(f.sky.ufo5.Visible);
    EXPECT_FALSE(f.sky.ufo1(3).Visible);
    EXPECT_FALSE(f.sky.bomb.Visible);
    EXPECT_TRUE(f.sky.explosion.Visible);
    EXPECT_EQ(f.sky.explosion.Left, 5100);
    EXPECT_EQ(f.sky.explosion.Top, 2900);
}

TEST(HitRules, TwoAliensHoldingTheShotAreBothDestroyedAndTheExplosionEndsOnTheLater) {
    ClearSky f;
    place(f.sky.ufo1(9), 4000, 4000, true);
    place(f.sky.ufo1(4), 4300, 4200, true);
    f.fire_at(4500, 4500);
    f.sky.shot_rules();
    EXPECT_EQ(f.sky.hits, 2);
    EXPECT_FALSE(f.sky.ufo1(4).Visible);
    EXPECT_FALSE(f.sky.ufo1(9).Visible);
    EXPECT_EQ(f.sky.explosion.Left, 4000);
    EXPECT_EQ(f.sky.explosion.Top, 4000);
}

// The shot is hidden by its first hit, but its visibility is read once: the later targets still count.
TEST(HitRules, ShotHiddenByTheFirstHitStillCountsForTheLaterTargets) {
    ClearSky f;
    place(f.sky.ufo5, 6000, 3000, true);
    place(f.sky.ufo6, 6000, 3000, true);
    place(f.sky.ufo1(15), 6000, 3000, true);
    f.fire_at(6500, 3300);
    f.sky.shot_rules();
    EXPECT_EQ(f.sky.hits, 3);
    EXPECT_FALSE(f.sky.ufo5.Visible);
    EXPECT_FALSE(f.sky.ufo6.Visible);
    EXPECT_FALSE(f.sky.ufo1(15).Visible);
    EXPECT_FALSE(f.sky.bomb.Visible);
}

TEST(HitRules, HiddenAlienIsHitNeitherByTheShotNorByTheShip) {
    ClearSky f;
    place(f.sky.ufo1(5), 4000, 9800, false);
    place(f.sky.player, 4400, 10160, true);
    f.fire_at(4500, 10000);
    const Single explosion_left = f.sky.explosion.Left;
    f.sky.shot_rules();
    f.sky.crash_rule();
    EXPECT_EQ(f.sky.hits, 0);
    EXPECT_EQ(f.sky.crashes, 0);
    EXPECT_TRUE(f.sky.bomb.Visible);
    EXPECT_FALSE(f.sky.explosion.Visible);
    EXPECT_EQ(f.sky.explosion.Left, explosion_left);
}

// A mothership shot down earlier, or one waiting off its run, still takes the shot.
TEST(HitRules, HiddenMothershipIsStillHit) {
    for (int which : {5, 6}) {
        SCOPED_TRACE(which == 5 ? "ufo5" : "ufo6");
        ClearSky f;
        PictureBox& mothership = which == 5 ? f.sky.ufo5 : f.sky.ufo6;
        place(mothership, 7000, 2760, false);
        f.fire_at(7400, 3000);
        f.sky.shot_rules();
        EXPECT_EQ(f.sky.hits, 1);
        EXPECT_FALSE(mothership.Visible);
        EXPECT_FALSE(f.sky.bomb.Visible);
        EXPECT_TRUE(f.sky.explosion.Visible);
        EXPECT_EQ(f.sky.explosion.Left, 7000);
        EXPECT_EQ(f.sky.explosion.Top, 2760);
    }
}

TEST(HitRules, HiddenShotHitsNothing) {
    ClearSky f;
    place(f.sky.ufo5, 5000, 3000, true);
    place(f.sky.ufo1(2), 5000, 3000, true);
    place(f.sky.bomb, 5200, 3200, false);
    f.sky.shot_rules();
    EXPECT_EQ(f.sky.hits, 0);
    EXPECT_TRUE(f.sky.ufo5.Visible);
    EXPECT_TRUE(f.sky.ufo1(2).Visible);
    EXPECT_FALSE(f.sky.explosion.Visible);
}

// --- the crash rule ---

TEST(HitRules, AlienHoldingTheShipsTopLeftCornerCrashesAndTheShipSurvives) {
    ClearSky f;
    place(f.sky.player, 6000, 10160, true);
    place(f.sky.ufo1(7), 5800, 9900, true);
    f.sky.crash_rule();
    EXPECT_EQ(f.sky.crashes, 1);
    EXPECT_EQ(f.sky.hits, 0);
    EXPECT_FALSE(f.sky.ufo1(7).Visible);
    EXPECT_TRUE(f.sky.player.Visible);
    EXPECT_TRUE(f.sky.explosion.Visible);
    EXPECT_EQ(f.sky.explosion.Left, 5800);
    EXPECT_EQ(f.sky.explosion.Top, 9900);
}

// Only the ship's top-left corner counts: aliens over its middle or its right half pass through it.
TEST(HitRules, AlienOverlappingTheShipWithoutItsCornerPassesBy) {
    ClearSky f;
    place(f.sky.player, 6000, 10160, true);
    place(f.sky.ufo1(7), 6300, 10000, true);   // over the ship's top edge, right of its corner
    place(f.sky.ufo1(12), 5900, 10400, true);  // over its left edge, below its corner
    f.sky.crash_rule();
    EXPECT_EQ(f.sky.crashes, 0);
    EXPECT_TRUE(f.sky.ufo1(7).Visible);
    EXPECT_TRUE(f.sky.ufo1(12).Visible);
    EXPECT_FALSE(f.sky.explosion.Visible);
}

TEST(HitRules, NoCrashWhileTheShipIsHidden) {
    ClearSky f;
    place(f.sky.player, 6000, 10160, false);
    place(f.sky.ufo1(7), 5800, 9900, true);
    f.sky.crash_rule();
    EXPECT_EQ(f.sky.crashes, 0);
    EXPECT_TRUE(f.sky.ufo1(7).Visible);
    EXPECT_FALSE(f.sky.explosion.Visible);
}

// --- the limits, through the tick ---

// A tick of few sub-steps with a target placed for the shot after its rise (row 3 does not move in a tick
// that starts with rowturn 1 and runs fewer than three sub-steps).
struct LimitsInTick : ClearSky {
    LimitsInTick() { sky.substeps = 1; }

    void shot_will_hit(int alien, Single left) {
        place(sky.ufo1(alien), left, 4000, true);
        fire_at(left + 400, 4550);  // 4500 after its rise: inside the alien
    }
    void alien_will_crash(int alien) { place(sky.ufo1(alien), sky.player.Left - 100, sky.player.Top - 400, true); }

    // The bomb is falling: step 10 of the sub-step moves it, so its Top shows how far the sub-step ran.
    Single bomb_falling_from(Single top) {
        sky.bombfalling = 1;
        sky.ufobomb.Top = top;
        return top;
    }
};

TEST(HitRules, SixteenHitsGoOnAndTheSeventeenthWinsAtTheEndOfItsSubStep) {
    LimitsInTick f;
    f.sky.hits = 15;
    f.shot_will_hit(11, 2000);
    EXPECT_FALSE(f.tick_quits());
    EXPECT_EQ(f.sky.hits, 16);
    EXPECT_TRUE(f.sounds.empty());

    f.sky.substeps = 2;
    f.shot_will_hit(12, 5000);
    const Single bomb_top = f.bomb_falling_from(1000);
    const Single shot_top = f.sky.bomb.Top;
    EXPECT_TRUE(f.tick_quits());
    EXPECT_EQ(f.sky.hits, 17);
    EXPECT_EQ(f.sky.outcome, 1);
    EXPECT_EQ(f.sounds, std::vector<std::string>{k_saved_sound});
    // The winning sub-step ran to its end, and no sub-step after it ran.
    EXPECT_EQ(f.sky.ufobomb.Top, bomb_top + 60);
    EXPECT_EQ(f.sky.bomb.Top, shot_top - 50);
}

TEST(HitRules, TwoCrashesGoOnAndTheThirdLosesWithTheShipHidden) {
    LimitsInTick f;
    f.sky.crashes = 1;
    f.alien_will_crash(13);
    EXPECT_FALSE(f.tick_quits());
    EXPECT_EQ(f.sky.crashes, 2);
    EXPECT_TRUE(f.sky.player.Visible);
    EXPECT_TRUE(f.sounds.empty());

    f.sky.substeps = 2;
    f.alien_will_crash(14);
    const Single bomb_top = f.bomb_falling_from(1000);
    EXPECT_TRUE(f.tick_quits());
    EXPECT_EQ(f.sky.crashes, 3);
    EXPECT_EQ(f.sky.outcome, 2);
    EXPECT_FALSE(f.sky.player.Visible);
    EXPECT_EQ(f.sounds, std::vector<std::string>{k_failed_sound});
    EXPECT_EQ(f.sky.ufobomb.Top, bomb_top + 60);
}

TEST(HitRules, ThirdCrashAndSeventeenthHitInOneSubStepLose) {
    LimitsInTick f;
    f.sky.hits = 16;
    f.sky.crashes = 2;
    f.shot_will_hit(11, 2000);
    f.alien_will_crash(13);
    EXPECT_TRUE(f.tick_quits());
    EXPECT_EQ(f.sky.hits, 17);
    EXPECT_EQ(f.sky.crashes, 3);
    EXPECT_EQ(f.sky.outcome, 2);
    EXPECT_EQ(f.sounds, std::vector<std::string>{k_failed_sound});
}

// --- the bomb rule ---

struct BombCase {
    const char* where;
    Single fx;  // bomb Left at player.Left + fx * player.Width, nudged one float out or not
    int nudge_x;
    Single dy;  // bomb Top at player.Top + dy, nudged
    int nudge_y;
    bool hits;
};

const std::vector<BombCase> k_bomb_cases = {
    {"Top just above the ship's Top, inside the span", 0.5f, 0, 0, -1, false},
    {"Top far above the ship, inside the span", 0.5f, 0, -3000, 0, false},
    {"Top on the ship's Top, Left on its right end", 1, 0, 0, 0, true},
    {"Top on the ship's Top, Left on its left end", 0, 0, 0, 0, true},
    {"Left just left of the span", 0, -1, 100, 0, false},
    {"Left just right of the span", 1, +1, 100, 0, false},
    {"far below the bottom of the window, inside the span", 0.5f, 0, 100000, 0, true},
};

// The rule looks neither at the bomb's visibility nor at whether it is falling; a hit shows no explosion and
// changes no counter.
TEST(HitRules, BombHitsAtOrBelowTheShipsTopWithinItsSpanWithoutABottomEdge) {
    for (const BombCase& c : k_bomb_cases) {
        for (bool falling : {true, false}) {
            SCOPED_TRACE(std::string(c.where) + (falling ? ", falling and shown" : ", not falling and hidden"));
            ClearSky f;
            place(f.sky.player, 6000, 10160, true);
            f.sky.ufobomb.Left = nudge(f.sky.player.Left + c.fx * f.sky.player.Width, c.nudge_x);
            f.sky.ufobomb.Top = nudge(f.sky.player.Top + c.dy, c.nudge_y);
            f.sky.ufobomb.Visible = falling;
            f.sky.bombfalling = falling ? 1 : 0;
            const Single explosion_left = f.sky.explosion.Left, explosion_top = f.sky.explosion.Top;

            EXPECT_EQ(game_test::quits([&] { f.sky.bomb_rule(); }), c.hits);
            if (c.hits) {
                EXPECT_EQ(f.sky.outcome, 2);
                EXPECT_FALSE(f.sky.player.Visible);
                EXPECT_FALSE(f.sky.ufobomb.Visible);
                EXPECT_EQ(f.sounds, std::vector<std::string>{k_failed_sound});
            } else {
                EXPECT_EQ(f.sky.outcome, 0);
                EXPECT_TRUE(f.sky.player.Visible);
                EXPECT_EQ(f.sky.ufobomb.Visible, falling);
            }
            EXPECT_EQ(f.sky.hits, 0);
            EXPECT_EQ(f.sky.crashes, 0);
            EXPECT_EQ(f.sky.explosion.Left, explosion_left);
            EXPECT_EQ(f.sky.explosion.Top, explosion_top);
        }
    }
}

// The bomb rule runs before the bomb is put back: a bomb that fell past the bottom during the event still hits.
TEST(HitRules, BombPastTheBottomWithinTheSpanHitsBeforeItIsReset) {
    ClearSky f;
    f.sky.substeps = 1;
    place(f.sky.player, 6000, 10160, true);
    f.sky.bombfalling = 1;
    place(f.sky.ufobomb, 6500, f.sky.Height + 5000, true);
    EXPECT_TRUE(f.tick_quits());
    EXPECT_EQ(f.sky.outcome, 2);
    EXPECT_EQ(f.sounds, std::vector<std::string>{k_failed_sound});
    EXPECT_EQ(f.sky.ufobomb.Top, f.sky.Height + 5000 + 60);
}

}  // namespace
