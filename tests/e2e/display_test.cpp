// The game without a display to run on: none at start, or one that goes away while it plays. Either way it ends
// with status 1 and one line on standard error, and never hangs.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// A display number that no X server answers, locally or over TCP. The tests' own servers take the lowest free
// numbers, far below these.
int unserved_display_number() {
    for (int number = 900; number < 1000; ++number) {
        bool served = false;
        for (const std::string host : {"", "127.0.0.1"}) {
            const std::string name = host + ":" + std::to_string(number);
            if (Display* display = XOpenDisplay(name.c_str())) {
                XCloseDisplay(display);
                served = true;
            }
        }
        if (!served) return number;
    }
    throw std::runtime_error("every display number from 900 to 999 is served");
}

struct NoDisplayCase {
    const char* name;
    bool display_set;  // DISPLAY names a display that no X server answers; otherwise DISPLAY is unset
    const char* host;
    const char* wayland_display = nullptr;  // WAYLAND_DISPLAY, with no compositor and no XDG_RUNTIME_DIR
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, EndsWithOneLineAndStatusOne) {
    e2e::TempDir dir;
    e2e::Environment environment;
    environment.unset("WAYLAND_DISPLAY").unset("SDL_VIDEODRIVER").set("KORVANE_NO_MESSAGE_BOX", "1");
    if (GetParam().wayland_display)
        environment.set("WAYLAND_DISPLAY", GetParam().wayland_display).unset("XDG_RUNTIME_DIR");
    if (GetParam().display_set)
        environment.set("DISPLAY", std::string(GetParam().host) + ":" + std::to_string(unserved_display_number()));
    else environment.unset("DISPLAY");

    auto game = e2e::start_game(dir.path(), environment);
    const auto status = game->wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running without a display";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    const auto lines = game->stderr_lines();
    ASSERT_EQ(lines.size(), 1u) << game->stderr_text();
    EXPECT_EQ(lines[0].rfind("korvane: cannot open the display", 0), 0u) << lines[0];
    EXPECT_EQ(game->stdout_text(), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         testing::Values(NoDisplayCase{"Unset", false, ""},
                                         NoDisplayCase{"LocalNumberWithoutServer", true, ""},
                                         NoDisplayCase{"RefusedOverTcp", true, "127.0.0.1"},
                                         // libwayland prints its own complaint; the report stays one line.
                                         NoDisplayCase{"WaylandWithoutCompositor", false, "", "wayland-korvane"}),
                         [](const testing::TestParamInfo<NoDisplayCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A display's name is text from outside: what it holds cannot break the report's line or talk to the terminal.
TEST(NoDisplay, ItsNameIsReportedWithItsControlCharactersWritten) {
    e2e::TempDir dir;
    e2e::Environment environment;
    environment.unset("WAYLAND_DISPLAY").unset("SDL_VIDEODRIVER").set("KORVANE_NO_MESSAGE_BOX", "1");
    environment.set("DISPLAY", ":" + std::to_string(unserved_display_number()) + "\x1b]0;owned\x07\nline");
    auto game = e2e::start_game(dir.path(), environment);
    const auto status = game->wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running without a display";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    const std::string said = game->stderr_text();
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find('\x07'), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("\\x1b]0;owned\\x07\\x0aline'"), std::string::npos) << said;
}

TEST(LostDisplay, EndsWithOneLineAndStatusOne) {
    e2e::Session session;
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");
    // The server dies while the game is held still, so the game cannot have ended by itself first.
    game.pause();
    session.kill_display();
    game.resume();

    const auto status = game.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running after its display died";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_FALSE(status->core_dumped);
    const auto lines = game.stderr_lines();
    ASSERT_EQ(lines.size(), 1u) << game.stderr_text();
    EXPECT_EQ(lines[0], "korvane: lost the connection to the display");
}

}  // namespace
