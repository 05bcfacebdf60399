// The star field on a real screen: snow pixels that fall 50 twips (3 or 4 pixels) a frame, erased behind them,
// and come back at the top once they reach the bottom.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

// The share of the first picture's stars that the second shows `frames` frames further down: 50 twips a frame,
// so 3 or 4 pixels after one frame, 6 or 7 after two, 10 after three. Stars that would have reached the bottom
// meanwhile are left out.
double fallen_share(const std::vector<e2e::Pixel>& first, const e2e::Image& second, int frames) {
    const std::uint32_t snow = second.as_shown(e2e::k_snow);
    const double fall = 50.0 * frames / e2e::k_twips_per_pixel;
    const int shifts[2] = {static_cast<int>(std::floor(fall)), static_cast<int>(std::ceil(fall))};
    int eligible = 0, fallen = 0;
    for (const e2e::Pixel& star : first) {
        if (star.y + shifts[1] >= second.height) continue;
        ++eligible;
        if (second.at(star.x, star.y + shifts[0]) == snow || second.at(star.x, star.y + shifts[1]) == snow) ++fallen;
    }
    return eligible ? static_cast<double>(fallen) / eligible : 0;
}

TEST(Stars, FallFiftyTwipsAFrameAndWrapToTheTop) {
    e2e::Session session;
    const e2e::ScreenSize size = session.size();
    // A ship that nothing runs into leaves the game running for seconds.
    session.move_pointer(e2e::pointer_x_clear_of_aliens(size, 60), size.height - 4);
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");

    // Each picture is one request to the server, one instant of the game, taken as fast as the machine allows:
    // one or a few star frames apart, or none, where a tick came between (a moving sprite covers and uncovers
    // stars). Of two pictures one after the other, those a whole number of frames apart show the fall. A frame
    // may also reach the screen in several requests, and a picture taken between them matches neither.
    std::optional<e2e::Image> previous;
    bool fell = false, wrapped = false;
    double best_share = 0;
    const bool done = e2e::wait_until(
        [&] {
            if (!game.running()) return true;
            e2e::Image shot = session.screenshot();
            const std::vector<e2e::Pixel> now = e2e::stars(shot);
            // A star in the top row has just wrapped: falling, no star is ever painted there.
            for (const e2e::Pixel& star : now) wrapped = wrapped || star.y == 0;
            if (previous) {
                const std::vector<e2e::Pixel> before = e2e::stars(*previous);
                // Most stars have moved, and their old places are dark again.
                if (before.size() >= 50 && fallen_share(before, shot, 0) < 0.25) {
                    for (int frames = 1; frames <= 3; ++frames) {
                        const double share = fallen_share(before, shot, frames);
                        best_share = std::max(best_share, share);
                        fell = fell || share >= 0.75;
                    }
                }
            }
            previous = std::move(shot);
            return fell && wrapped;
        },
        20s, 1ms);
    ASSERT_TRUE(done);
    EXPECT_TRUE(fell) << "no picture showed most stars 50 twips a frame lower than the one before; the best share was "
                      << best_share << (game.running() ? "" : "; the game ended first");
    EXPECT_TRUE(wrapped) << "no star was painted again at the top" << (game.running() ? "" : "; the game ended first");
}

}  // namespace
