// The game at every screen size from a single pixel to 8K: start-up, then 2,000 game ticks and as many star
// frames with random mouse input through the real event loop, which paints after each handler, with every
// promise of the game watched throughout. A game that ends before is followed by a new one at the same size, so
// that every size is painted for the whole 2,000 ticks.

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

#include "tests/reliability/watched_game.h"

namespace {

using reliability::Ending;
using reliability::GameReport;
using reliability::GameSetup;

constexpr long k_ticks = 2000;

struct ScreenSize {
    int width_px;
    int height_px;
};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width_px << " x " << size.height_px; }

class ScreenSizes : public testing::TestWithParam<ScreenSize> {};

TEST_P(ScreenSizes, RandomInputForTwoThousandTicksKeepsEveryPromise) {
    long ticks = 0;
    int won = 0, lost = 0;
    for (std::uint32_t game = 0; ticks < k_ticks; ++game) {
        GameSetup setup;
        setup.width_px = GetParam().width_px;
        setup.height_px = GetParam().height_px;
        setup.seed = static_cast<std::uint32_t>(setup.width_px * 7 + setup.height_px) + game;
        setup.attention = 95;
        setup.event_limit = k_ticks - ticks;

        const GameReport report = reliability::play_watched_game(setup);
        ASSERT_NE(report.ending, Ending::Broken) << reliability::describe(setup, report);
        if (report.ending == Ending::Unfinished) {
            EXPECT_EQ(report.timer1_events, setup.event_limit);
            EXPECT_EQ(report.timer3_events, setup.event_limit);
            ticks += report.timer1_events;
        } else {
            // The tick that ended the game counts too.
            EXPECT_LT(report.timer1_events, setup.event_limit);
            ticks += report.timer1_events + 1;
            ++(report.ending == Ending::Won ? won : lost);
        }
    }
    EXPECT_EQ(ticks, k_ticks);
    std::cout << GetParam().width_px << " x " << GetParam().height_px << ": " << ticks << " ticks, " << won
              << " games won, " << lost << " lost\n";
    RecordProperty("won", won);
    RecordProperty("lost", lost);
}

// 2727 pixels is the widest screen on which the formation's last running edge stays within 16 bits, 2728 the
// narrowest past it; 3840 and 7680 place elements themselves beyond 32767 twips.
INSTANTIATE_TEST_SUITE_P(Reliability, ScreenSizes,
                         testing::Values(ScreenSize{1, 1}, ScreenSize{64, 48}, ScreenSize{320, 200},
                                         ScreenSize{640, 480}, ScreenSize{1035, 844}, ScreenSize{1920, 1080},
                                         ScreenSize{2727, 1080}, ScreenSize{2728, 1080}, ScreenSize{3840, 2160},
                                         ScreenSize{7680, 4320}),
                         [](const testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width_px) + "x" + std::to_string(size.param.height_px);
                         });

}  // namespace
