// The game natively on Wayland (WAYLAND_DISPLAY alone, as on a desktop without XWayland) where the compositor
// cannot give it what a game needs: it says so in one line and ends with status 1, within seconds, never with a
// crash, a hang or a silent 0.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/compositor.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

std::unique_ptr<e2e::Game> start_native_game(const e2e::Compositor& compositor, const std::filesystem::path& dir) {
    e2e::Environment environment;
    compositor.native(environment);
    environment.set("KORVANE_NO_MESSAGE_BOX", "1");
    return e2e::start_game(dir, environment);
}

void expect_one_line_and_status_1(e2e::Game& game) {
    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "the game did not end; it said: " << game.stderr_text();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe() << "; it said: " << game.stderr_text();
    const std::vector<std::string> lines = game.stderr_lines();
    ASSERT_EQ(lines.size(), 1u) << "standard error:\n" << game.stderr_text();
    EXPECT_EQ(lines[0].rfind("korvane: ", 0), 0u) << lines[0];
}

TEST(NativeWayland, CompositorWithoutASeatIsAFaultOfOneLine) {
    e2e::TempDir dir;
    // weston's headless backend offers no seat at all: no pointer, no keyboard to play with.
    e2e::Compositor weston(e2e::CompositorKind::weston_headless, dir.path(), {1280, 720});
    const std::unique_ptr<e2e::Game> game = start_native_game(weston, dir.path());
    expect_one_line_and_status_1(*game);
    EXPECT_TRUE(weston.running()) << "the compositor ended under the game: " << weston.log();
}

TEST(NativeWayland, CompositorGoneMidGameIsAFaultOfOneLine) {
    // weston's x11 backend on an Xvfb of the test's own has a seat: the game can play there.
    e2e::Session session({1280, 720});
    const int pointer_x = e2e::pointer_x_clear_of_aliens(session.size(), 300);
    session.move_pointer(pointer_x, session.size().height - 4);
    e2e::Compositor weston(e2e::CompositorKind::weston_x11, session.dir(), session.size(), session.display_name());
    const std::unique_ptr<e2e::Game> game = start_native_game(weston, session.dir());

    // Mid-game is where the player sees it: the ship's spring-green strokes on the compositor's output.
    const auto ship_shown = [&] {
        const e2e::Image shot = session.screenshot();
        return std::count(shot.pixels.begin(), shot.pixels.end(), shot.as_shown(0x00FF80)) > 0;
    };
    bool seen = false;
    e2e::wait_until(
        [&] {
            seen = ship_shown();
            return seen || !game->running();
        },
        10s);
    if (!seen) session.screenshot().save_ppm(session.dir() / "output.ppm");
    ASSERT_TRUE(seen) << "the game never showed on the compositor's output; it "
                      << (game->running() ? std::string("still runs")
                                          : "ended with " + game->wait_for_exit(0s)->describe() +
                                                ", saying: " + game->stderr_text());
    ASSERT_TRUE(game->running()) << "the game ended before the compositor went away: " << game->stderr_text();

    weston.kill();
    expect_one_line_and_status_1(*game);
}

}  // namespace
