// The game natively on Wayland, as on a desktop without XWayland: under weston's x11 backend on an Xvfb of the
// test's own, which gives the compositor a seat (input by XTest on the Xvfb, pixels read from the Xvfb's screen,
// where weston shows its output). The window covers the output, the ship follows the pointer, a click fires, F1
// ends the game with status 0 and a lost game ends on its message; at an output scale of 2 the game's screen is
// the output's logical size and each of its pixels, the label's too, a whole 2 x 2 block of the output's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "game/pictures.h"
#include "tests/e2e/compositor.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

// The ship under the pointer, drawn `scale` output pixels to each of the game's.
bool shows_ship(const e2e::Image& shot, const e2e::ScreenSize& logical, int pointer_x, int scale) {
    const e2e::Box ship = e2e::ship_box(logical, pointer_x);
    const auto& picture = game::ship_picture();
    for (int y = 0; y < ship.height * scale; ++y)
        for (int x = 0; x < ship.width * scale; ++x) {
            const int px = ship.x * scale + x, py = ship.y * scale + y;
            if (px >= shot.width || py >= shot.height) return false;
            if (shot.at(px, py) != picture.pixels[static_cast<std::size_t>(y / scale * ship.width + x / scale)])
                return false;
        }
    return true;
}

// The spring-green strokes of the ship (and of a mothership's top): the game is on the screen.
std::ptrdiff_t ship_strokes(const e2e::Image& shot) {
    return std::count(shot.pixels.begin(), shot.pixels.end(), shot.as_shown(0x00FF80));
}

// Whether each scale x scale block of the picture is one colour: nothing smoothed, nothing out of step. The
// compositor draws the pointer over the output at its own place, which `pointer` holds.
bool in_whole_blocks(const e2e::Image& shot, int scale, const e2e::Box& pointer) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!pointer.holds(x, y) && shot.at(x, y) != shot.at(x / scale * scale, y / scale * scale)) return false;
    return true;
}

// Where the pointer's picture may stand, the pointer at x, y: 32 x 32 of the game's pixels about its hot spot.
e2e::Box pointer_area(int x, int y, int scale) { return {x - 32 * scale, y - 32 * scale, 64 * scale, 64 * scale}; }

struct Output {
    const char* name;
    int scale;
    // weston 10's x11 backend passes a scaled output's pointer motion and buttons to no client (seen here, with
    // XTest and with warps alike): there only the pointer's way in places the ship, and the game is not played.
    bool plays;
};

void PrintTo(const Output& output, std::ostream* out) { *out << output.name; }

class NativeWaylandOutput : public testing::TestWithParam<Output> {};

// The output's window stands at the corner of a larger Xvfb: weston takes pointer motion over its window only once
// the pointer has come into it from outside, so each game's pointer comes in from beyond the output.
constexpr e2e::ScreenSize k_output{1280, 720, 24};

TEST_P(NativeWaylandOutput, FullscreenSteeredFiredQuitAndLost) {
    const int scale = GetParam().scale;
    e2e::Session session({k_output.width + 100, k_output.height + 100, 24});
    const e2e::ScreenSize logical{k_output.width / scale, k_output.height / scale, 24};
    e2e::Compositor weston(e2e::CompositorKind::weston_x11, session.dir(), k_output, session.display_name(), scale);
    const auto on_output = [&](int x) { return x * scale; };
    const int pointer_y = on_output(logical.height) - 2;
    const auto output_shot = [&] { return session.screenshot(0, 0, k_output.width, k_output.height); };
    const auto move_in = [&](int x) {
        session.move_pointer(k_output.width + 50, k_output.height + 50);
        session.move_pointer(x, pointer_y);
    };
    const auto label_shown = [&](const e2e::Image& shot) {
        return std::count(shot.pixels.begin(), shot.pixels.end(), shot.as_shown(e2e::k_green)) > 2000 * scale * scale;
    };
    // The file of the session's disk audio driver, made as the sound device opens: only a game's end opens it.
    const std::filesystem::path end_sound = session.dir() / "audio.raw";
    // A game started, and its ship brought to the pointer at `x` (in the game's pixels) once it shows; the shot
    // that saw it there. The mothership is over the ship's first place about half a second after the first frame,
    // and the ship is lost there unless the pointer's way in has come first. So the game is held still while the
    // pointer comes in, and a game lost all the same before its ship moved is followed by another. So is a game
    // lost before any look at the output saw its ship: on a loaded machine its message came 1.1 to 2 s after it
    // started, and the test's first look can come later. It ends with status 0 and nothing said, its sound played.
    const auto start_steered_to = [&](int x) -> std::optional<e2e::Image> {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            std::error_code ignored;
            std::filesystem::remove(end_sound, ignored);
            e2e::Game& game = session.start_game([&](e2e::Environment& environment) { weston.native(environment); });
            if (!e2e::wait_until([&] { return ship_strokes(output_shot()) > 0 || !game.running(); }, 15s) ||
                !game.running()) {
                const auto status = game.wait_for_exit(0s);
                const bool weston_runs = weston.running();
                if (status && status->exited && status->code == 0 && game.stderr_text().empty() &&
                    std::filesystem::exists(end_sound)) {
                    std::cerr << "game " << attempt << " was lost before it was seen\n";
                    continue;
                }
                ADD_FAILURE() << "the game never showed; "
                              << (status ? "it ended: " + status->describe() : std::string("it runs")) << "; "
                              << game.stderr_text() << (weston_runs ? "" : "; weston had ended: " + weston.log());
                return std::nullopt;
            }
            game.pause();
            move_in(on_output(x));
            game.resume();
            std::optional<e2e::Image> shot;
            bool lost = false;
            const bool steered = e2e::wait_until(
                [&] {
                    shot = output_shot();
                    if (shows_ship(*shot, logical, x, scale)) return true;
                    lost = label_shown(*shot) || !game.running();
                    return lost;
                },
                5s);
            if (!steered) {
                shot->save_ppm(session.dir() / "steered.ppm");
                ADD_FAILURE() << "the ship is not under the pointer; "
                              << (game.running() ? "the game runs" : game.stderr_text());
                return std::nullopt;
            }
            if (!lost) return shot;
            std::cerr << "game " << attempt << " was lost before its ship moved\n";
            game.wait_for_exit(40s);
        }
        ADD_FAILURE() << "every game was lost before its ship moved";
        return std::nullopt;
    };

    if (GetParam().plays) {
        SCOPED_TRACE("a game played and quit");
        // The compositor tells a window where the pointer is only when it moves over it: once the game shows, the
        // pointer moves, and the ship stands where it is, at the bottom of a screen the output's size: the window
        // covers the output.
        const int start_x = e2e::pointer_x_clear_of_aliens(logical, logical.width / 4);
        const std::optional<e2e::Image> shot = start_steered_to(start_x);
        ASSERT_TRUE(shot);
        e2e::Game& game = session.game();
        EXPECT_TRUE(in_whole_blocks(*shot, scale, pointer_area(on_output(start_x), pointer_y, scale)));

        const int to_x = e2e::pointer_x_clear_of_aliens(logical, logical.width * 3 / 4);
        session.move_pointer(on_output(to_x), pointer_y);
        EXPECT_TRUE(e2e::wait_until([&] { return shows_ship(output_shot(), logical, to_x, scale); }, 5s))
            << "the ship did not follow the pointer";

        session.click(1);
        // The shot crosses the screen in a few ticks: only its column is read, as fast as the server answers.
        const auto shot_rises = [&] {
            const e2e::Image column =
                session.screenshot(on_output(to_x), 0, 1, on_output(e2e::ship_box(logical, to_x).y));
            return std::count(column.pixels.begin(), column.pixels.end(), column.as_shown(e2e::k_green)) > 0;
        };
        EXPECT_TRUE(e2e::wait_until(shot_rises, 5s)) << "a click fired no shot";

        session.quit_with_f1();
        const auto status = game.wait_for_exit(10s);
        ASSERT_TRUE(status.has_value()) << "F1 did not end the game";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
        EXPECT_EQ(game.stderr_text(), "");
    }
    {
        SCOPED_TRACE("a game lost");
        // Clear of the aliens, the ship is lost to a mothership's bomb, seconds into the game: time to see it.
        const int lost_x = e2e::pointer_x_clear_of_aliens(logical, logical.width / 2);
        const std::optional<e2e::Image> shot = start_steered_to(lost_x);
        ASSERT_TRUE(shot);
        e2e::Game& game = session.game();
        EXPECT_TRUE(in_whole_blocks(*shot, scale, pointer_area(on_output(lost_x), pointer_y, scale)));
        // The end's label: its green box over the stars, in whole blocks.
        std::optional<e2e::Image> end;
        EXPECT_TRUE(e2e::wait_until([&] { return label_shown(*(end = output_shot())) || !game.running(); }, 40s))
            << "no end's label";
        ASSERT_TRUE(end && game.running()) << "the game ended before its label was seen";
        const e2e::Box pointer = pointer_area(on_output(lost_x), pointer_y, scale);
        if (!in_whole_blocks(*end, scale, pointer)) end->save_ppm(session.dir() / "end.ppm");
        EXPECT_TRUE(in_whole_blocks(*end, scale, pointer));
        const auto status = game.wait_for_exit(40s);
        ASSERT_TRUE(status.has_value()) << "the game did not end by itself";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
        EXPECT_EQ(game.stderr_text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, NativeWaylandOutput,
                         testing::Values(Output{"Scale1", 1, true}, Output{"Scale2", 2, false}),
                         [](const testing::TestParamInfo<Output>& tested) { return std::string(tested.param.name); });

}  // namespace

namespace {

// Under mutter, GNOME's own compositor, which offers no picture of its output here (its screenshots need
// PipeWire): the game asks for the fullscreen state, mutter gives it the whole output, and a lost game ends with
// status 0, as the protocol's own log shows.
TEST(NativeWaylandMutter, FullscreenOverTheOutputAndALostGameEnds) {
    e2e::TempDir dir;
    e2e::Compositor mutter(e2e::CompositorKind::mutter_headless, dir.path(), k_output);
    e2e::Environment environment;
    mutter.native(environment);
    environment.set("KORVANE_NO_MESSAGE_BOX", "1").set("WAYLAND_DEBUG", "client");
    const std::unique_ptr<e2e::Game> game = e2e::start_game(dir.path(), environment);
    const auto status = game->wait_for_exit(40s);
    ASSERT_TRUE(status.has_value()) << "the game did not end by itself";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();

    bool asked = false, given = false;
    const std::string whole_output =
        ".configure(" + std::to_string(k_output.width) + ", " + std::to_string(k_output.height) + ", ";
    for (const std::string& line : game->stderr_lines()) {
        const bool toplevel = line.find("xdg_toplevel@") != std::string::npos;
        asked = asked || (toplevel && line.find("-> ") != std::string::npos &&
                          line.find(".set_fullscreen(") != std::string::npos);
        given = given || (toplevel && line.find(whole_output) != std::string::npos);
    }
    EXPECT_TRUE(asked) << "the game never asked for the fullscreen state";
    EXPECT_TRUE(given) << "mutter never gave the window the whole output";
}

}  // namespace
