// The binary where things are not as usual: a very large screen, no audio device for the end's sound, and a
// runtime error raised in the running game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* k_error_line = "korvane: runtime error 9: Subscript out of range";

// A 3840 x 2160 screen, wider than the 2727 pixels up to which every value of the formation's second row fits 16
// bits: the window covers it, the aliens come down in their columns and F1 ends the game at once.
TEST(LargeScreen, GameRunsOverTheWholeScreenAndF1QuitsIt) {
    e2e::Session session({3840, 2160});
    const e2e::ScreenSize size = session.size();
    const int x = e2e::pointer_x_clear_of_aliens(size, 1900);
    session.move_pointer(x, size.height - 4);
    e2e::Game& game = session.start_game();
    const Window window = session.wait_for_window("Korvane");
    session.wait_for_focus(window);

    const e2e::WindowInfo info = session.window_info(window);
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.y, 0);
    EXPECT_EQ(info.width, size.width);
    EXPECT_EQ(info.height, size.height);

    const e2e::Box ship = e2e::ship_box(size, x);
    session.screenshot_when([&](e2e::Session& s) { return e2e::any_lit(s.screenshot(ship)); });
    // The first row comes into view at the top: only the band where it enters is read.
    const auto columns = e2e::alien_columns(size.width);
    const bool aliens_seen = e2e::wait_until(
        [&] {
            const e2e::Image band = session.screenshot(0, 0, size.width, 200);
            return std::all_of(columns.begin(), columns.begin() + 5,
                               [&](const e2e::AlienColumn& c) { return !e2e::alien_tops(band, c).empty(); });
        },
        10s, 1ms);
    EXPECT_TRUE(aliens_seen) << "the first row never stood whole in its columns";

    session.quit_with_f1();
    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "F1 did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");
}

struct NoAudioCase {
    const char* name;
    std::function<void(e2e::Environment&, const fs::path& dir)> set_up;
};

void PrintTo(const NoAudioCase& c, std::ostream* out) { *out << c.name; }

class NoAudioDevice : public testing::TestWithParam<NoAudioCase> {};

// Without a device to play on, a lost game still shows its message and ends with status 0, and says nothing.
TEST_P(NoAudioDevice, LostGameEndsSilentlyWithStatusZero) {
    e2e::Session session;
    session.move_pointer(640, session.size().height - 4);
    e2e::Game& game =
        session.start_game([&](e2e::Environment& environment) { GetParam().set_up(environment, session.dir()); });
    session.wait_for_window("Korvane");

    const auto end = e2e::wait_for_end_picture(session, game, 30s);
    ASSERT_TRUE(end.has_value()) << "no picture of the label alone over the stars";
    EXPECT_EQ(e2e::failure_message_mismatch(end->image, end->label), "");
    const auto status = game.wait_for_exit(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after its end picture";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");
    EXPECT_EQ(game.stdout_text(), "");
    EXPECT_FALSE(fs::exists(session.dir() / "audio.raw"));
}

INSTANTIATE_TEST_SUITE_P(Devices, NoAudioDevice,
                         testing::Values(NoAudioCase{"UnknownDriver",
                                                     [](e2e::Environment& environment, const fs::path&) {
                                                         environment.set("SDL_AUDIODRIVER", "korvane-no-such-driver");
                                                     }},
                                         // The disk driver cannot open its file in a folder that does not exist.
                                         NoAudioCase{"DiskFileCannotBeWritten",
                                                     [](e2e::Environment& environment, const fs::path& dir) {
                                                         environment.set("SDL_AUDIODRIVER", "disk")
                                                             .set("SDL_DISKAUDIOFILE",
                                                                  (dir / "no-such-folder" / "audio.raw").string());
                                                     }}),
                         [](const testing::TestParamInfo<NoAudioCase>& tested) {
                             return std::string(tested.param.name);
                         });

// The test build whose tick reads ufo1(16), an alien that was never loaded, a few events into the game.
class RuntimeErrorInGame : public testing::Test {
protected:
    e2e::Game& start(const std::function<void(e2e::Environment&)>& adjust = {}) {
        session_.move_pointer(e2e::pointer_x_clear_of_aliens(session_.size(), 640), session_.size().height - 4);
        e2e::Game& game = session_.start_game(adjust, e2e::fault_binary());
        window_ = session_.wait_for_window("Korvane");
        return game;
    }

    e2e::Session session_;
    Window window_ = 0;
};

TEST_F(RuntimeErrorInGame, IsReportedInOneLineWithStatusOne) {
    e2e::Game& game = start();
    const auto status = game.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running after its runtime error";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(game.stderr_lines(), std::vector<std::string>{k_error_line});
    EXPECT_EQ(game.stdout_text(), "");
    EXPECT_FALSE(fs::exists(session_.dir() / "audio.raw")) << "the game ended as a game ends";
}

// Where a display exists the report also shows in a message box of its own, titled as the game; the program
// ends when the box is closed.
TEST_F(RuntimeErrorInGame, ShowsAMessageBoxUntilItIsClosed) {
    e2e::Game& game = start([](e2e::Environment& environment) { environment.unset("KORVANE_NO_MESSAGE_BOX"); });
    const Window box = session_.wait_for_window("Korvane", 20s, window_);
    EXPECT_TRUE(game.running()) << "the program did not wait for its message box";
    EXPECT_EQ(game.stderr_lines(), std::vector<std::string>{k_error_line});
    const e2e::WindowInfo info = session_.window_info(box);
    EXPECT_GT(info.width, 0);
    EXPECT_LT(info.width, session_.size().width) << "the box is the game's window";

    // Its button takes Return; the keyboard goes to the box first.
    session_.xdotool({"windowfocus", "--sync", std::to_string(box)});
    session_.key("Return");
    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "the message box did not close";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
}

}  // namespace
