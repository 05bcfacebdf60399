// The keyboard reaches the game from the moment its window shows, without a window manager to give it the focus.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;

TEST(Keyboard, F1QuitsAtOnceFromTheStart) {
    e2e::Session session;
    e2e::Game& game = session.start_game();
    const Window window = session.wait_for_window("Korvane");
    session.wait_for_focus(window);
    // No tick can end the game another way first (which would play a sound).
    session.quit_with_f1();

    const auto status = game.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "F1 did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");
    EXPECT_FALSE(std::filesystem::exists(session.dir() / "audio.raw")) << "a sound was played";
}

}  // namespace
