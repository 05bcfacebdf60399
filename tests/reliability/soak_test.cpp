// A soak of whole games: a thousand seeded random players, careless and wary ones, each game to its end or to
// 3,000 ticks, every promise of the game watched after every handler. KORVANE_SOAK_GAMES sets another count, for
// slow runs such as memcheck.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/reliability/watched_game.h"

namespace {

using reliability::Ending;
using reliability::GameReport;
using reliability::GameSetup;

constexpr int k_default_games = 1000;

int soak_games() {
    const char* games = std::getenv("KORVANE_SOAK_GAMES");
    return games && *games ? std::atoi(games) : k_default_games;
}

struct ScreenSize {
    int width_px, height_px;
};
constexpr ScreenSize k_sizes[] = {{1035, 844}, {1920, 1080}, {800, 600}, {1366, 768}};
constexpr int k_attention[] = {0, 50, 80, 95};

// Game n of the soak: its own seed, one of four screens and one of four players.
GameSetup soak_game(int n) {
    GameSetup setup;
    setup.width_px = k_sizes[n % std::size(k_sizes)].width_px;
    setup.height_px = k_sizes[n % std::size(k_sizes)].height_px;
    setup.seed = static_cast<std::uint32_t>(n + 1);
    setup.attention = k_attention[(n / std::size(k_sizes)) % std::size(k_attention)];
    setup.event_limit = 3000;
    return setup;
}

TEST(Soak, DirectDriveReplaysTheEventLoop) {
    // The soak calls the handlers itself, in the loop's order, without painting after each: a game so driven must
    // go exactly as it goes through the real loop.
    for (int n = 0; n < 16; ++n) {
        GameSetup setup = soak_game(n);
        const GameReport through_loop = reliability::play_watched_game(setup);
        setup.through_event_loop = false;
        const GameReport direct = reliability::play_watched_game(setup);
        SCOPED_TRACE(reliability::describe(setup, through_loop));
        ASSERT_NE(through_loop.ending, Ending::Broken);
        EXPECT_EQ(direct.ending, through_loop.ending);
        EXPECT_EQ(direct.timer1_events, through_loop.timer1_events);
        EXPECT_EQ(direct.timer3_events, through_loop.timer3_events);
        EXPECT_EQ(direct.inputs, through_loop.inputs);
        EXPECT_EQ(direct.hits, through_loop.hits);
        EXPECT_EQ(direct.crashes, through_loop.crashes);
    }
}

// The soak in eight shards of consecutive games, each a test of its own, so that CTest runs them side by side;
// together they play every game of the soak once.
constexpr int k_shards = 8;

class SoakShard : public testing::TestWithParam<int> {};

TEST_P(SoakShard, RandomPlayersKeepEveryPromiseToTheEnd) {
    const int games = soak_games();
    ASSERT_GT(games, 0);
    const int first = GetParam() * games / k_shards, end = (GetParam() + 1) * games / k_shards;

    int won = 0, lost = 0, unfinished = 0, broken = 0;
    long ticks = 0;
    for (int n = first; n < end; ++n) {
        GameSetup setup = soak_game(n);
        setup.through_event_loop = false;
        const GameReport report = reliability::play_watched_game(setup);
        ticks += report.timer1_events;
        switch (report.ending) {
            case Ending::Won: ++won; break;
            case Ending::Lost: ++lost; break;
            case Ending::Unfinished: ++unfinished; break;
            case Ending::Broken:
                if (++broken <= 10) ADD_FAILURE() << reliability::describe(setup, report);
                break;
        }
    }
    std::cout << "games " << first << " to " << end - 1 << ": " << won << " won, " << lost << " lost, " << unfinished
              << " unfinished, " << broken << " broken; " << ticks << " ticks in all\n";
    RecordProperty("won", won);
    RecordProperty("lost", lost);
    RecordProperty("unfinished", unfinished);
    EXPECT_EQ(broken, 0);
    // Each shard of the full soak reaches both ends of the game, so endgame runs on both of its paths.
    if (games >= k_default_games) {
        EXPECT_GT(won, 0);
        EXPECT_GT(lost, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakShard, testing::Range(0, k_shards), [](const testing::TestParamInfo<int>& shard) {
    return "Shard" + std::to_string(shard.param + 1) + "Of" + std::to_string(k_shards);
});

}  // namespace
