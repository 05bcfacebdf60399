// The player's controls through a real pointer and keyboard: the ship follows the pointer sideways, a click fires
// the shot up from the ship, F1 with or without a modifier ends the game at once, and other keys do nothing.
//
// The ship stands where no alien runs into it and the shot's column meets no alien, so nothing but the controls
// changes what is looked at; a ship standing still is lost only on the second mothership's run, seconds later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/pictures.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"

namespace {

using namespace std::chrono_literals;

bool shows_ship(e2e::Session& session, const e2e::Box& box) {
    const e2e::Image part = session.screenshot(box);
    return part.pixels == game::ship_picture().pixels;
}

// The spring-green strokes are the ship's alone: where they are, the ship is.
int ship_strokes_outside(const e2e::Image& shot, const e2e::Box& box) {
    int outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == shot.as_shown(0x00FF80) && !box.holds(x, y)) ++outside;
    return outside;
}

// The pointer's y: low on the screen, below the ship and clear of what the tests look at.
int pointer_y(const e2e::Session& session) { return session.size().height - 4; }

class Controls : public testing::Test {
protected:
    // The game started with the pointer at x; returns once its window has the keyboard.
    e2e::Game& start_at(int x) {
        session_.move_pointer(x, pointer_y(session_));
        e2e::Game& game = session_.start_game();
        window_ = session_.wait_for_window("Korvane");
        session_.wait_for_focus(window_);
        return game;
    }

    // Moves the pointer with the game held still, and returns the first picture with the ship under it.
    e2e::Image move_ship(e2e::Game& game, int x) {
        game.pause();
        session_.move_pointer(x, pointer_y(session_));
        game.resume();
        const e2e::Box ship = e2e::ship_box(session_.size(), x);
        return session_.screenshot_when([&](e2e::Session& s) { return shows_ship(s, ship); });
    }

    // Ends the game with keys sent while it is held still: it handles them before any further tick.
    void expect_quit_at_once_by(e2e::Game& game, const std::string& keys) {
        game.pause();
        session_.key(keys);
        game.resume();
        const auto status = game.wait_for_exit(10s);
        ASSERT_TRUE(status.has_value()) << keys << " did not end the game";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
        EXPECT_EQ(game.stderr_text(), "");
        // The end of a game plays a sound; a quit plays none.
        EXPECT_FALSE(std::filesystem::exists(session_.dir() / "audio.raw")) << "the game ended as a game ends";
    }

    e2e::Session session_;
    Window window_ = 0;
};

TEST_F(Controls, ShipIsCentredUnderThePointerOnItsLine) {
    const e2e::ScreenSize size = session_.size();
    e2e::Game& game = start_at(e2e::pointer_x_clear_of_aliens(size, 640));
    for (const int wanted : {100, 1200, 520}) {
        const int x = e2e::pointer_x_clear_of_aliens(size, wanted);
        const e2e::Image shot = move_ship(game, x);
        EXPECT_EQ(ship_strokes_outside(shot, e2e::ship_box(size, x)), 0)
            << "the ship is also shown elsewhere, pointer at " << x;
    }
    expect_quit_at_once_by(game, "F1");
}

TEST_F(Controls, ClickFiresTheShotUpFromTheShipAtThePointersColumn) {
    const e2e::ScreenSize size = session_.size();
    const int x = e2e::pointer_x_clear_of_aliens(size, 900);
    e2e::Game& game = start_at(x);
    const e2e::Box ship = e2e::ship_box(size, x);
    session_.screenshot_when([&](e2e::Session& s) { return shows_ship(s, ship); });

    game.pause();
    session_.click(1);
    game.resume();
    // The shot starts inside the ship's box, under its picture; the first tick lifts it into view.
    const auto green_in_column = [&](const e2e::Image& column) {
        return std::count(column.pixels.begin(), column.pixels.end(), column.as_shown(e2e::k_green));
    };
    const e2e::Image shot =
        session_.screenshot_when([&](e2e::Session& s) { return green_in_column(s.screenshot(x, 0, 1, ship.y)) > 0; });
    game.pause();
    shot.save_ppm(session_.dir() / "shot.ppm");

    const std::uint32_t green = shot.as_shown(e2e::k_green);
    int top = -1, bottom = -1;
    for (int y = 0; y < ship.y; ++y) {
        if (shot.at(x, y) != green) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    ASSERT_GE(top, 0);
    // One pixel wide and 17 high, wholly above the ship, in the pointer's column and no other.
    EXPECT_EQ(bottom - top + 1, 17) << "the shot's column shows green from " << top << " to " << bottom;
    for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(shot.at(x, y), green) << "a gap in the shot at " << y;
        EXPECT_NE(shot.at(x - 1, y), green) << "the shot is wider than one pixel at " << y;
        EXPECT_NE(shot.at(x + 1, y), green) << "the shot is wider than one pixel at " << y;
    }
    EXPECT_LT(bottom, ship.y);
    game.resume();
    expect_quit_at_once_by(game, "F1");
}

class QuitKey : public Controls, public testing::WithParamInterface<const char*> {};

// In the middle of a game, after the ship has moved and fired: F1 ends it with status 0 and no sound, whatever
// modifier is held with it.
TEST_P(QuitKey, EndsTheGameAtOnceMidGame) {
    const e2e::ScreenSize size = session_.size();
    e2e::Game& game = start_at(e2e::pointer_x_clear_of_aliens(size, 300));
    move_ship(game, e2e::pointer_x_clear_of_aliens(size, 700));
    session_.click(1);
    expect_quit_at_once_by(game, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modifiers, QuitKey, testing::Values("F1", "shift+F1", "ctrl+F1", "alt+F1"),
                         [](const testing::TestParamInfo<const char*>& tested) {
                             std::string name;
                             for (const char* c = tested.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(Controls, OtherKeysLeaveTheGameRunning) {
    const e2e::ScreenSize size = session_.size();
    e2e::Game& game = start_at(e2e::pointer_x_clear_of_aliens(size, 300));
    // The keys go first and a pointer move after them: once the ship has followed the move, the game has
    // handled every key before it.
    game.pause();
    session_.key("Escape Return KP_Enter F2 F12 p space Left Up Down Right Tab BackSpace shift+F2 ctrl+q");
    const int x = e2e::pointer_x_clear_of_aliens(size, 900);
    session_.move_pointer(x, pointer_y(session_));
    game.resume();
    const e2e::Box ship = e2e::ship_box(size, x);
    session_.screenshot_when([&](e2e::Session& s) { return shows_ship(s, ship); });
    ASSERT_TRUE(game.running()) << "a key ended the game";
    // Still in the middle of its game: F1 quits it at once, without the end's sound.
    expect_quit_at_once_by(game, "F1");
}

}  // namespace
