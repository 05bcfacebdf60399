// The formation on a real screen: the fifteen aliens come down in the columns the start-up gives them, each its
// whole box with the two-pixel edge, and the alien's red shows nowhere else.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

// At 1280 pixels (19200 twips): gap 2133.33 and pitch 3048.33 twips. Row 1 stands at gap + k pitch, row 2 at
// (k + 1) times the pitch rounded to 3048, row 3 at gap - 457.5 + k pitch; a pixel is floor(twips / 15).
constexpr int k_columns_1280[15] = {142, 345, 548, 751, 955,   // elements 1 to 5
                                    203, 406, 609, 812, 1016,  // 6 to 10
                                    111, 314, 518, 721, 924};  // 11 to 15

TEST(Formation, AliensComeDownInTheirColumnsAndNowhereElse) {
    e2e::Session session({1280, 720});
    const e2e::ScreenSize size = session.size();
    const auto columns = e2e::alien_columns(size.width);
    for (const e2e::AlienColumn& column : columns)
        ASSERT_EQ(column.left, k_columns_1280[column.element - 1]) << "element " << column.element;

    // Where nothing runs into the ship, no explosion shows and no alien is lost before it has been seen.
    session.move_pointer(e2e::pointer_x_clear_of_aliens(size, 60), size.height - 4);
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");

    // Red off the columns, in the first picture that shows any; the motherships' band is left out, for their
    // red window.
    std::string stray;
    const auto red_off_columns = [&](const e2e::Image& shot) {
        const std::uint32_t red = shot.as_shown(e2e::k_red);
        for (int y = 0; y < shot.height; ++y) {
            if (y >= e2e::k_mothership_top && y < e2e::k_mothership_top + e2e::k_mothership_height) continue;
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) != red) continue;
                const bool in_column = std::any_of(columns.begin(), columns.end(), [&](const e2e::AlienColumn& c) {
                    return x >= c.left && x < c.left + e2e::k_alien_width;
                });
                if (!in_column) {
                    stray = "red at " + std::to_string(x) + ", " + std::to_string(y);
                    return true;
                }
            }
        }
        return false;
    };

    // Each picture is one request to the server, so it is one instant of the game; the aliens are collected
    // over the pictures as they come down, the third row last.
    std::set<int> seen;
    int pictures = 0;
    const bool all_seen = e2e::wait_until(
        [&] {
            if (!game.running()) return true;
            const e2e::Image shot = session.screenshot();
            ++pictures;
            if (red_off_columns(shot)) {
                shot.save_ppm(session.dir() / "stray_red.ppm");
                return true;
            }
            for (const e2e::AlienColumn& column : columns) {
                const std::vector<int> tops = e2e::alien_tops(shot, column);
                EXPECT_LE(tops.size(), 1u) << "element " << column.element << " shown twice";
                if (!tops.empty()) seen.insert(column.element);
            }
            return seen.size() == columns.size();
        },
        20s, 1ms);
    ASSERT_TRUE(all_seen) << "the formation did not come down in 20 s";
    EXPECT_EQ(stray, "");
    EXPECT_EQ(seen.size(), columns.size()) << "seen " << seen.size() << " of the aliens in " << pictures
                                           << " pictures; the game " << (game.running() ? "runs" : "ended");
}

}  // namespace
