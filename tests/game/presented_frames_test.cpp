// What whole games bring the display: after every paint it shows the frame, no rectangle of a paint overlaps
// another, and over the game the pixels presented are at most one and a half times the pixels that changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/sky_fixture.h"

namespace {

using game_test::quits;
using game_test::SkyOnScreen;
using runtime::Single;

constexpr int k_width = 640, k_height = 480;

// The paint the loop runs after a handler, then what the display must show.
void paint_and_check(SkyOnScreen& s, const std::string& after) {
    s.sky.paint();
    const auto& rects = s.screen.last_presented();
    auto text = [](const screen::Rect& r) {
        return std::to_string(r.w) + " x " + std::to_string(r.h) + " at " + std::to_string(r.x) + ", " +
               std::to_string(r.y);
    };
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_TRUE(screen::intersect(rects[i], rects[j]).empty())
                << after << ": " << text(rects[j]) << " overlaps " << text(rects[i]);
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_width; ++x)
            ASSERT_EQ(s.screen.displayed(x, y), s.screen.pixel(x, y)) << after << ": not presented " << x << ", " << y;
}

// Plays one game from `seed`, kept through the game's seeding from the clock so that every run plays it alike:
// the pointer sweeps to and fro and clicks now and then, or is left alone.
void play_and_check(std::uint32_t seed, bool playing) {
    SCOPED_TRACE((playing ? "played, seed " : "left alone, seed ") + std::to_string(seed));
    SkyOnScreen s(k_width, k_height);
    s.sky.random().fix_seed(seed);
    s.screen.keep_display();
    s.load();
    // The first frame of a screen that cannot show black by itself is presented whole.
    const auto presented_at_start = s.screen.pixels_presented(), changed_at_start = s.screen.pixels_changed();
    int step = 0;
    const bool ended = quits([&] {
        for (; step < 400; ++step) {
            if (playing) {
                const int sweep = (step * 23) % (2 * k_width);
                const Single x = static_cast<Single>((sweep < k_width ? sweep : 2 * k_width - 1 - sweep) * 15);
                s.sky.Form_MouseMove(0, 0, x, 240 * 15);
                paint_and_check(s, "a move");
                if (step % 12 == 11) {
                    s.sky.Form_MouseDown(1, 0, x, 240 * 15);
                    paint_and_check(s, "a click");
                }
            }
            // Both timers run at the clock's rate.
            s.sky.Timer3_Timer();
            paint_and_check(s, "a star frame");
            s.sky.Timer1_Timer();
            paint_and_check(s, "a tick");
            if (testing::Test::HasFatalFailure()) return;
        }
    });
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << "at step " << step;
    EXPECT_TRUE(ended) << "the game goes on after " << step << " steps";
    // The end paints its message itself, inside the tick that ended the game.
    if (ended) paint_and_check(s, "the end");
    const auto presented = s.screen.pixels_presented() - presented_at_start;
    const auto changed = s.screen.pixels_changed() - changed_at_start;
    EXPECT_GT(changed, 0u);
    EXPECT_LE(presented, changed * 3 / 2) << "over " << step << " steps";
}

TEST(PresentedFrames, EveryChangeReachesTheDisplayAndLittleElse) {
    for (const std::uint32_t seed : {1u, 12345u, 424242u})
        for (const bool playing : {true, false}) play_and_check(seed, playing);
}

}  // namespace
