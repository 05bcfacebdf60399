// Shooting on a real screen: a click under an alien's column sends the shot up into it, and the alien is gone
// from the screen while the rest of its row comes on down.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

bool in_mothership_band(int y) {
    return y >= e2e::k_mothership_top && y < e2e::k_mothership_top + e2e::k_mothership_height;
}

// The screen columns that the alien's box alone covers: red there, outside the motherships' band, is that
// alien's or an explosion's.
std::vector<int> own_columns(const std::vector<e2e::AlienColumn>& columns, const e2e::AlienColumn& target) {
    std::vector<int> own;
    for (int x = target.left; x < target.left + e2e::k_alien_width; ++x) {
        if (std::none_of(columns.begin(), columns.end(), [&](const e2e::AlienColumn& c) {
                return c.element != target.element && x >= c.left && x < c.left + e2e::k_alien_width;
            }))
            own.push_back(x);
    }
    return own;
}

bool red_in(const e2e::Image& shot, const std::vector<int>& xs) {
    const std::uint32_t red = shot.as_shown(e2e::k_red);
    for (int y = 0; y < shot.height; ++y) {
        if (in_mothership_band(y)) continue;
        for (const int x : xs)
            if (shot.at(x, y) == red) return true;
    }
    return false;
}

TEST(Shooting, ClickUnderAnAlienDestroysIt) {
    e2e::Session session;
    const e2e::ScreenSize size = session.size();
    const int pointer_y = size.height - 4;
    session.move_pointer(e2e::pointer_x_clear_of_aliens(size, 60), pointer_y);
    e2e::Game& game = session.start_game();
    const Window window = session.wait_for_window("Korvane");
    session.wait_for_focus(window);
    const auto columns = e2e::alien_columns(size.width);

    // A target, looked for with the game held still: a whole alien that can be shot alone, from a ship it cannot
    // run into, below the motherships' band (a mothership, even a hidden one, would take the shot) and high enough
    // that the shot meets it well above the ship.
    std::optional<e2e::AlienColumn> target;
    int target_top = 0, x = 0;
    std::vector<int> row_mates;
    const bool found = e2e::wait_until(
        [&] {
            game.pause();
            const e2e::Image shot = session.screenshot();
            for (const e2e::AlienColumn& column : columns) {
                const std::optional<int> from = e2e::pointer_x_for_alien(size, column.element);
                if (!from) continue;
                const std::vector<int> tops = e2e::alien_tops(shot, column);
                if (tops.empty() || tops[0] < e2e::k_mothership_top + e2e::k_mothership_height || tops[0] > 420)
                    continue;
                target = column;
                target_top = tops[0];
                x = *from;
                break;
            }
            if (target) {
                for (const e2e::AlienColumn& column : columns)
                    if (column.row == target->row && column.element != target->element &&
                        !e2e::alien_tops(shot, column).empty())
                        row_mates.push_back(column.element);
                return true;
            }
            game.resume();
            return !game.running();
        },
        10s, 5ms);
    ASSERT_TRUE(found && target) << "no alien stood where it could be shot";
    const std::vector<int> own = own_columns(columns, *target);
    ASSERT_FALSE(own.empty());

    // Fired from under the target; the click comes before the next tick.
    session.move_pointer(x, pointer_y);
    session.click(1);
    game.resume();

    std::optional<e2e::Image> after;
    const bool gone = e2e::wait_until(
        [&] {
            if (!game.running()) return true;
            e2e::Image shot = session.screenshot();
            if (red_in(shot, own)) return false;
            after = std::move(shot);
            return true;
        },
        5s, 1ms);
    game.pause();
    ASSERT_TRUE(gone && after) << "alien " << target->element << " (top " << target_top << ") still shows; the game "
                               << (game.running() ? "runs" : "ended");
    after->save_ppm(session.dir() / "after_the_shot.ppm");

    // A row mate still stands whole, at the target's height, between the motherships' band and the ship: there
    // the target would show in full were it not destroyed. (Lower down the ship covers its columns; past the
    // bottom it comes back at the top.)
    const e2e::Box ship = e2e::ship_box(size, x);
    std::string mates;
    const bool mate_in_view = std::any_of(row_mates.begin(), row_mates.end(), [&](int element) {
        for (const int top : e2e::alien_tops(*after, columns[static_cast<std::size_t>(element - 1)])) {
            mates += " " + std::to_string(element) + " at " + std::to_string(top);
            if (top >= e2e::k_mothership_top + e2e::k_mothership_height && top + e2e::k_alien_height <= ship.y)
                return true;
        }
        return false;
    });
    EXPECT_TRUE(mate_in_view) << "no row mate of alien " << target->element << " stands where the target would show;"
                              << " seen:" << mates;

    session.key("F1");
    game.resume();
    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

}  // namespace
