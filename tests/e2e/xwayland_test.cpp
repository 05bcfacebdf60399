// The game through XWayland under the desktops' own compositors, as a user of a Wayland desktop with DISPLAY set
// gets it: fullscreen over the output, the ship steered by the pointer, a click firing, F1 ending the game with
// status 0, and a lost game ending on its failure message. One compositor serves both games of a test.
//
// Pixels are read from the game's own window (a rootless Xwayland's root has none); input goes through XTest,
// which needs no seat of the compositor's.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/pictures.h"
#include "tests/e2e/compositor.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr e2e::ScreenSize k_output{1280, 720, 24};

std::unique_ptr<e2e::Game> start_game_on(const e2e::Compositor& compositor, const fs::path& dir) {
    fs::create_directories(dir);
    e2e::Environment environment;
    compositor.through_xwayland(environment);
    // What it plays goes to a file: the end of a game plays a sound, a quit none.
    environment.set("KORVANE_NO_MESSAGE_BOX", "1")
        .set("SDL_AUDIODRIVER", "disk")
        .set("SDL_DISKAUDIOFILE", (dir / "audio.raw").string());
    return e2e::start_game(dir, environment);
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool shows_ship(const e2e::Image& shot, int pointer_x) {
    return shot.crop(e2e::ship_box(k_output, pointer_x)).pixels == game::ship_picture().pixels;
}

// The shot is green, one pixel wide, in the pointer's column; nothing else above the ship there is.
int green_above_ship(const e2e::Image& shot, int pointer_x) {
    const e2e::Box ship = e2e::ship_box(k_output, pointer_x);
    int green = 0;
    for (int y = 0; y < ship.y; ++y) green += shot.at(pointer_x, y) == e2e::k_green;
    return green;
}

void expect_ended_with_status_0(e2e::Game& game) {
    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");
}

class ThroughXwayland : public testing::TestWithParam<e2e::CompositorKind> {};

TEST_P(ThroughXwayland, FullscreenSteeredFiredQuitAndLost) {
    e2e::TempDir dir;
    e2e::Compositor compositor(GetParam(), dir.path(), k_output);
    e2e::XwaylandClient x(compositor);
    const int pointer_y = k_output.height - 4;

    {
        SCOPED_TRACE("a game played and quit");
        const int start_x = e2e::pointer_x_clear_of_aliens(k_output, 300);
        x.move_pointer(start_x, pointer_y);
        const std::unique_ptr<e2e::Game> game = start_game_on(compositor, dir.path() / "played");
        const Window window = x.wait_for_window("Korvane", *game);

        // The window manager grants the fullscreen state on its own time: the window covers the output once it
        // has. (weston's frames it as a plain window now and then, for a moment or until the game asks again.)
        e2e::Box box;
        std::vector<std::string> states;
        const bool fullscreen = e2e::wait_until(
            [&] {
                if (!game->running()) return true;
                box = x.box(window);
                states = x.net_wm_state(window);
                return box.x == 0 && box.y == 0 && box.width == k_output.width && box.height == k_output.height &&
                       has(states, "_NET_WM_STATE_FULLSCREEN");
            },
            10s);
        ASSERT_TRUE(game->running()) << "the game ended: " << game->stderr_text();
        ASSERT_TRUE(fullscreen) << "the window stands at " << box.x << "," << box.y << " " << box.width << "x"
                                << box.height
                                << (has(states, "_NET_WM_STATE_FULLSCREEN") ? ", fullscreen" : ", not fullscreen");

        const auto move_to = [&](int window_x) { x.move_pointer(window_x, pointer_y); };
        move_to(start_x);
        // The ship stands under the pointer, and follows it to the other side.
        ASSERT_TRUE(e2e::wait_until([&] { return shows_ship(x.image(window), start_x); }, 10s))
            << "the ship never stood under the pointer at " << start_x;
        const int steered_x = e2e::pointer_x_clear_of_aliens(k_output, 900);
        game->pause();
        move_to(steered_x);
        game->resume();
        e2e::Image steered;
        ASSERT_TRUE(e2e::wait_until(
            [&] {
                steered = x.image(window);
                return shows_ship(steered, steered_x);
            },
            10s))
            << "the ship did not follow the pointer to " << steered_x;
        EXPECT_FALSE(shows_ship(steered, start_x)) << "the ship also stayed where it was";

        // A click fires the shot up from the ship, in the pointer's column.
        game->pause();
        EXPECT_EQ(green_above_ship(x.image(window), steered_x), 0) << "a shot was there before the click";
        x.click(1);
        game->resume();
        e2e::Image fired;
        const bool shot_seen = e2e::wait_until(
            [&] {
                fired = x.image(window);
                return green_above_ship(fired, steered_x) > 0;
            },
            10s, 1ms);
        game->pause();
        if (!shot_seen) fired.save_ppm(dir.path() / "played" / "no_shot.ppm");
        ASSERT_TRUE(shot_seen) << "the click fired no shot in the pointer's column";

        // F1 ends it at once with status 0: the keys reach the window that has the focus.
        ASSERT_TRUE(game->running()) << "the game ended before F1: " << game->stderr_text();
        game->resume();
        ASSERT_TRUE(e2e::wait_until([&] { return x.has_focus(window) || !game->running(); }, 10s))
            << "the game's window never had the keyboard focus";
        game->pause();
        x.key("F1");
        game->resume();
        expect_ended_with_status_0(*game);
        EXPECT_FALSE(fs::exists(dir.path() / "played" / "audio.raw")) << "the game ended as a game ends, not by F1";
    }

    {
        SCOPED_TRACE("a game lost");
        // The ship left in the aliens' way: they run into it, or a mothership's bomb falls on it.
        x.move_pointer(k_output.width / 2, pointer_y);
        const std::unique_ptr<e2e::Game> game = start_game_on(compositor, dir.path() / "lost");
        const Window window = x.wait_for_window("Korvane", *game);

        // Looked at with the game held still, so that the window cannot go away under the look; the label stands
        // alone over the stars once the end's paint is whole.
        std::optional<e2e::Image> end;
        std::optional<e2e::LabelSeen> label;
        e2e::wait_until(
            [&] {
                game->pause();
                if (!game->running()) return true;
                e2e::Image shot = x.image(window);
                label = e2e::end_label(shot);
                if (label && e2e::lit_outside(shot, label->box) == 0) end = std::move(shot);
                game->resume();
                return end.has_value();
            },
            30s, 1ms);
        ASSERT_TRUE(end && label) << "no picture of the label alone over the stars; the game "
                                  << (game->running() ? "still runs" : "has ended");
        end->save_ppm(dir.path() / "lost" / "end.ppm");
        EXPECT_EQ(e2e::failure_message_mismatch(*end, *label), "");
        expect_ended_with_status_0(*game);
    }
    EXPECT_TRUE(compositor.running()) << "the compositor ended: " << compositor.log();
}

INSTANTIATE_TEST_SUITE_P(Compositors, ThroughXwayland,
                         testing::Values(e2e::CompositorKind::weston_headless, e2e::CompositorKind::mutter_headless),
                         [](const testing::TestParamInfo<e2e::CompositorKind>& tested) {
                             return e2e::name_of(tested.param);
                         });

}  // namespace
