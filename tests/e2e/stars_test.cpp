// The star field on a real screen: snow pixels that fall 50 twips (3 or 4 pixels) a frame, erased behind them,
// and come back at the top once they reach the bottom.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "harness.h"
#include "scene.h"

namespace {

using namespace std::chrono_literals;

// The share of the first picture's stars that the second shows `frames` frames further down: 50 twips a frame,
// so 3 or 4 pixels after one frame. Stars that would have reached the bottom meanwhile are left out.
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

    // Each picture is one request to the server, but a frame may reach the screen in several: a picture counts
    // once the next one shows the same stars. Ticks change the stars too, where a moving sprite uncovers them, so
    // of the pairs of settled pictures one after the other, those a star frame apart show the fall.
    std::vector<e2e::Pixel> settled, previous;
    bool fell = false, wrapped = false;
    double best_share = 0;
    const bool done = e2e::wait_until(
        [&] {
            if (!game.running()) return true;
            const e2e::Image shot = session.screenshot();
            const std::vector<e2e::Pixel> now = e2e::stars(shot);
            // A star in the top row has just wrapped: falling, no star is ever painted there.
            for (const e2e::Pixel& star : now) wrapped = wrapped || star.y == 0;
            if (now == previous && now != settled && now.size() >= 50) {
                if (!settled.empty()) {
                    const double share = fallen_share(settled, shot, 1);
                    best_share = std::max(best_share, share);
                    // Most stars have moved, and their old places are dark again.
                    if (share >= 0.75 && fallen_share(settled, shot, 0) < 0.25) fell = true;
                }
                settled = now;
            }
            previous = now;
            return fell && wrapped;
        },
        20s, 1ms);
    ASSERT_TRUE(done);
    EXPECT_TRUE(fell) << "no frame moved most stars 3 or 4 pixels down; the best share was " << best_share
                      << (game.running() ? "" : "; the game ended first");
    EXPECT_TRUE(wrapped) << "no star was painted again at the top" << (game.running() ? "" : "; the game ended first");
}

}  // namespace
