// Whole games through the real event loop on a headless screen, played by scripted players who look at the
// playfield between events the way a person looks at the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <vector>

#include "forms/runtime/event_loop.h"
#include "tests/game/sky_fixture.h"

namespace {

using game::Sky;
using runtime::Single;

// What the tick and the mouse handlers read and write besides the aliens: the window's geometry, the sprites and
// shots, and the game state. The test below holds the table to that: a field missing from it shows as a scratch
// sky that plays differently from the real one.
constexpr auto k_play = std::tuple{
    &Sky::Left,        &Sky::Top,      &Sky::Width,    &Sky::Height,   &Sky::ScaleWidth,
    &Sky::ScaleHeight, &Sky::player,   &Sky::ufo5,     &Sky::ufo6,     &Sky::explosion,
    &Sky::bomb,        &Sky::ufobomb,  &Sky::hits,     &Sky::crashes,  &Sky::rowturn,
    &Sky::sweepright,  &Sky::dropstep, &Sky::shipstep, &Sky::substeps, &Sky::bombfalling,
};
constexpr int k_aliens = 15;

// Copies the play, so that a scratch sky can try a move ahead of the real one.
void copy_play(const Sky& from, Sky& to) {
    std::apply([&](auto... field) { ((to.*field = from.*field), ...); }, k_play);
    for (int i = 0; i <= k_aliens; ++i) to.ufo1(i) = from.ufo1(i);
}

// A sky for trying moves on: the aliens loaded as Load loads them, and an end that neither pauses nor sounds.
void make_scratch(Sky& scratch) {
    for (int i = 1; i <= k_aliens; ++i) scratch.ufo1.Load(i);
    scratch.pause = [](runtime::Long) {};
    scratch.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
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
    explicit LookaheadPlayer(Sky& sky) : sky_(sky) { make_scratch(scratch_); }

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

// A control's place and whether it shows: what the tick changes of it.
template <typename Control>
auto place_of(const Control& control) {
    return std::tuple{control.Left, control.Top, control.Width, control.Height, control.Visible};
}

template <typename Field>
auto seen(const Field& field) {
    if constexpr (std::is_arithmetic_v<Field>) {
        return field;
    } else {
        return place_of(field);
    }
}

// The play as the tick leaves it, with the end's outcome, to compare one sky with another.
auto snapshot(const Sky& sky) {
    std::vector<decltype(place_of(sky.ufo1(0)))> aliens;
    for (int i = 0; i <= k_aliens; ++i) aliens.push_back(place_of(sky.ufo1(i)));
    return std::tuple_cat(std::apply([&](auto... field) { return std::tuple{seen(sky.*field)...}; }, k_play),
                          std::tuple{aliens, sky.outcome});
}

// A scripted event: a ship that wanders over the whole width and fires at every third event. Reports whether the
// game ended.
bool play_event(Sky& sky, int event) {
    const auto x = static_cast<Single>(event * 733 % static_cast<int>(sky.Width));
    return game_test::quits([&] {
        sky.Form_MouseMove(0, 0, x, 0);
        if (event % 3 == 0) sky.Form_MouseDown(1, 0, x, 0);
        sky.Timer1_Timer();
    });
}

// The lookahead is only as good as its copy: from every event of a game, a scratch sky given the real one's play
// and the same moves must foresee exactly where the real one stands some events later, through hits, sweeps,
// bombs, crashes and the end. A field missing from the table shows here once it changes what the tick does.
TEST(WholeGame, ScratchSkyForeseesWhatTheRealOneDoes) {
    constexpr int k_ahead = 5;
    // A window of another size and place than the design's, so that its geometry is part of what is copied.
    game_test::SkyOnScreen game(1366, 768, 0, 20);
    game.load();
    Sky scratch;
    make_scratch(scratch);
    std::map<int, decltype(snapshot(game.sky))> foreseen;  // by the event after which the real sky should match
    int event = 0;
    for (bool ended = false; !ended && event < 2000; ++event) {
        copy_play(game.sky, scratch);
        for (int ahead = event; ahead < event + k_ahead; ++ahead) {
            if (play_event(scratch, ahead)) break;
        }
        foreseen.emplace(event + k_ahead - 1, snapshot(scratch));

        ended = play_event(game.sky, event);
        game.sky.paint();
        if (const auto expected = foreseen.find(event); expected != foreseen.end()) {
            ASSERT_EQ(snapshot(game.sky), expected->second) << "after event " << event;
        }
    }
    // The script wins, with a crash on the way.
    EXPECT_EQ(game.sky.outcome, 1) << "after " << event << " events";
    EXPECT_GT(game.sky.crashes, 0);
}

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
