// Whole games through the real event loop on a headless screen, played by scripted players who look at the
// playfield between events the way a person looks at the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "playfield/runtime/event_loop.h"
#include "sky_fixture.h"

namespace {

using game::Sky;
using runtime::Single;

// Copies everything the tick reads and writes, so that a scratch sky can try a move ahead of the real one.
void copy_play(const Sky& from, Sky& to) {
    to.Left = from.Left;
    to.Top = from.Top;
    to.Width = from.Width;
    to.Height = from.Height;
    to.ScaleWidth = from.ScaleWidth;
    to.ScaleHeight = from.ScaleHeight;
    for (int i = 0; i <= 15; ++i) to.ufo1(i) = const_cast<Sky&>(from).ufo1(i);
    to.player = from.player;
    to.ufo5 = from.ufo5;
    to.ufo6 = from.ufo6;
    to.explosion = from.explosion;
    to.bomb = from.bomb;
    to.ufobomb = from.ufobomb;
    to.hits = from.hits;
    to.crashes = from.crashes;
    to.rowturn = from.rowturn;
    to.sweepright = from.sweepright;
    to.dropstep = from.dropstep;
    to.shipstep = from.shipstep;
    to.substeps = from.substeps;
    to.bombfalling = from.bombfalling;
}

struct Foresight {
    bool lost = false;
    bool won = false;
    int hits_gained = 0;
};

// A player who, before each event, tries every ship position a few events ahead: it never stands where an alien
// or a bomb would end the game, and fires only where the shot would hit something.
class LookaheadPlayer {
public:
    explicit LookaheadPlayer(Sky& sky) : sky_(sky) {
        for (int i = 1; i <= 15; ++i) scratch_.ufo1.Load(i);
        scratch_.pause = [](runtime::Long) {};
        scratch_.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
    }

    void play(screen::HeadlessScreen& screen) {
        const Single step = 300;
        std::optional<Single> best_fire, best_safe;
        const Single here = sky_.player.Left + sky_.player.Width / 2;
        const bool shot_in_flight = sky_.bomb.Visible && sky_.bomb.Top > 0;
        for (Single x = 0; x < sky_.Width; x += step) {
            if (look_ahead(x, false, 4).lost) continue;
            if (!best_safe || std::abs(x - here) < std::abs(*best_safe - here)) best_safe = x;
            if (shot_in_flight) continue;
            const Foresight fire = look_ahead(x, true, 5);
            if (!fire.lost && fire.hits_gained > 0 && (!best_fire || std::abs(x - here) < std::abs(*best_fire - here)))
                best_fire = x;
        }
        if (best_fire) {
            screen.queue({screen::InputKind::MouseMove, 0, 0, *best_fire / runtime::k_twips_per_pixel, 0});
            screen.queue({screen::InputKind::MouseDown, 1, 0, *best_fire / runtime::k_twips_per_pixel, 0});
            ++shots;
        } else if (best_safe) {
            screen.queue({screen::InputKind::MouseMove, 0, 0, *best_safe / runtime::k_twips_per_pixel, 0});
        }
    }

    int shots = 0;

private:
    Foresight look_ahead(Single x, bool fire, int events) {
        copy_play(sky_, scratch_);
        scratch_.Form_MouseMove(0, 0, x, 0);
        if (fire) scratch_.Form_MouseDown(1, 0, x, 0);
        Foresight seen;
        const int hits_before = scratch_.hits;
        try {
            for (int e = 0; e < events; ++e) scratch_.Timer1_Timer();
        } catch (const runtime::QuitRequest&) {
            seen.lost = scratch_.outcome != 1;
            seen.won = scratch_.outcome == 1;
        }
        seen.hits_gained = scratch_.hits - hits_before;
        return seen;
    }

    Sky& sky_;
    Sky scratch_;
};

struct GameResult {
    int status = -1;
    runtime::Integer outcome = 0;
    std::vector<std::string> sounds;
    std::string errors;
    runtime::Integer hits = 0;
    runtime::Integer crashes = 0;
};

template <typename Player>
GameResult play_game(int width_px, int height_px, Player make_player) {
    game_test::SkyOnScreen game(width_px, height_px);
    game.sky.random().fix_seed(12345);
    game.screen.use_manual_clock(screen::Clock::time_point{});
    auto player = make_player(game.sky);
    int looks = 0;
    std::optional<screen::Clock::time_point> last_look;
    game.screen.on_idle = [&](screen::HeadlessScreen& screen) {
        // The player looks once between two timer events; time passes only while the loop waits for the next.
        if (last_look == screen.now()) return;
        last_look = screen.now();
        // A game that runs this long has lost its end.
        if (++looks > 20000) throw std::runtime_error("the game did not end");
        player.play(screen);
    };
    std::ostringstream errors;
    GameResult result;
    result.status = runtime::run(game.sky, game.screen, game.typeface, errors);
    result.outcome = game.sky.outcome;
    result.sounds = game.sounds;
    result.errors = errors.str();
    result.hits = game.sky.hits;
    result.crashes = game.sky.crashes;
    return result;
}

// Stands still under the first alien's column and never fires.
struct StandingPlayer {
    explicit StandingPlayer(Sky& sky) : sky_(sky) {}
    void play(screen::HeadlessScreen& screen) {
        const Single x = sky_.ufo1(1).Left + sky_.player.Width / 2;
        screen.queue({screen::InputKind::MouseMove, 0, 0, x / runtime::k_twips_per_pixel, 0});
    }
    Sky& sky_;
};

TEST(WholeGame, CarefulMarksmanSavesTheEarth) {
    const GameResult result = play_game(1035, 844, [](Sky& sky) { return LookaheadPlayer(sky); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.outcome, 1);
    EXPECT_GE(result.hits, 17);
    EXPECT_LE(result.crashes, 2);
    ASSERT_EQ(result.sounds.size(), 1u);
    EXPECT_EQ(result.sounds[0], "c:\\asound\\yehh.wav");
}

TEST(WholeGame, CarefulMarksmanWinsOnAWideScreenToo) {
    const GameResult result = play_game(1920, 1080, [](Sky& sky) { return LookaheadPlayer(sky); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.outcome, 1);
    ASSERT_EQ(result.sounds.size(), 1u);
    EXPECT_EQ(result.sounds[0], "c:\\asound\\yehh.wav");
}

TEST(WholeGame, PlayerWhoNeverMovesNorFiresIsLost) {
    const GameResult result = play_game(1035, 844, [](Sky& sky) { return StandingPlayer(sky); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.outcome, 2);
    EXPECT_EQ(result.hits, 0);
    ASSERT_EQ(result.sounds.size(), 1u);
    EXPECT_EQ(result.sounds[0], "c:\\asound\\haga.wav");
}

}  // namespace
