// What the display loses, the game shows again: the part of its window that another window covered, and the
// whole window after a change of size, smaller (the picture clipped to the window) and back to the screen's.

#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;

class Exposure : public testing::Test {
protected:
    // The game with its ship standing in its start box, and that box as first shown.
    void SetUp() override {
        ship_ = e2e::ship_start_box(session_.size());
        session_.move_pointer(ship_.x + ship_.width / 2, session_.size().height / 2);
        game_ = &session_.start_game();
        window_ = session_.wait_for_window("Korvane");
        ship_picture_ =
            session_.screenshot_when([&](e2e::Session& s) { return e2e::any_lit(s.screenshot(ship_)); }).crop(ship_);
    }

    // The ship's box shows the ship again, pixel for pixel.
    void expect_ship_shown_again() {
        const bool shown =
            e2e::wait_until([&] { return session_.screenshot(ship_).pixels == ship_picture_.pixels; }, 10s);
        if (!shown) session_.screenshot().save_ppm(session_.dir() / "not_shown_again.ppm");
        EXPECT_TRUE(shown) << "the ship's box was not painted again";
        if (const auto status = game_->wait_for_exit(0s)) {
            EXPECT_TRUE(status->exited) << status->describe();
        }
    }

    e2e::Session session_;
    e2e::Box ship_;
    e2e::Game* game_ = nullptr;
    Window window_ = 0;
    e2e::Image ship_picture_;
};

TEST_F(Exposure, UncoveredPartIsPaintedAgain) {
    // Held still while the other window comes and goes, the game can paint nothing there meanwhile: the box is
    // black from the server's clearing, and only the game's repaint brings the ship back.
    game_->pause();
    session_.uncover(session_.cover(ship_.x - 20, ship_.y - 20, ship_.width + 40, ship_.height + 40));
    ASSERT_FALSE(e2e::any_lit(session_.screenshot(ship_))) << "the server kept the covered pixels";
    game_->resume();
    expect_ship_shown_again();
}

TEST_F(Exposure, WindowShrunkAndRestoredIsPaintedWhole) {
    const int width = session_.size().width, height = session_.size().height;
    // Smaller, but still holding the ship: the picture is clipped to the window, the ship drawn within it.
    game_->pause();
    session_.resize_window(window_, width - 200, height - 40);
    ASSERT_FALSE(e2e::any_lit(session_.screenshot(ship_))) << "the server kept the window's pixels";
    game_->resume();
    expect_ship_shown_again();

    game_->pause();
    session_.resize_window(window_, width, height);
    ASSERT_FALSE(e2e::any_lit(session_.screenshot(ship_))) << "the server kept the window's pixels";
    game_->resume();
    expect_ship_shown_again();
}

}  // namespace
