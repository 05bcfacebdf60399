// The player's controls: the ship follows the pointer sideways, any click fires the shot from the ship, F1 quits;
// and the same through the event loop, where input between two timer events is seen by the next one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/runtime/event_loop.h"
#include "tests/game/sky_fixture.h"

namespace {

using game_test::SkyOnScreen;
using runtime::Integer;
using runtime::Single;

constexpr Single k_ship_width = 1050;  // the ship's picture, 70 pixels

// ---- steering ----

TEST(Controls, ShipCentresUnderThePointerWithoutClampingAtTheEdges) {
    struct SteerCase {
        const char* name;
        Single ship_width;
        Single x;
        Single left;
    };
    const SteerCase cases[] = {
        {"left edge: half the ship beyond it", k_ship_width, 0, -525},
        {"right edge: half the ship beyond it", k_ship_width, 15525, 15000},
        {"far beyond the left edge", k_ship_width, -3000, -3525},
        {"between whole twips", k_ship_width, 7000.5f, 6475.5f},
        {"an odd width is halved in floating point", 1051, 0, -525.5f},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkyOnScreen f;
        f.load();
        ASSERT_EQ(f.sky.Width, 15525);
        f.sky.player.Width = c.ship_width;
        const Single top = f.sky.player.Top;

        f.sky.Form_MouseMove(0, 0, c.x, 5000);

        EXPECT_EQ(f.sky.player.Left, c.left);
        EXPECT_EQ(f.sky.player.Top, top);
    }
}

TEST(Controls, MovingThePointerUpOrDownLeavesTheShipWhereItIs) {
    SkyOnScreen f;
    f.load();
    const Single top = f.sky.player.Top;
    f.sky.Form_MouseMove(0, 0, 4000, top);
    const Single left = f.sky.player.Left;
    for (Single y : {Single{0}, Single{-2000}, top + 100, f.sky.Height, Single{1e7f}}) {
        for (Integer button : std::initializer_list<Integer>{0, 1, 2, 4, 7}) {
            f.sky.Form_MouseMove(button, 0, 4000, y);
            EXPECT_EQ(f.sky.player.Left, left) << "y " << y;
            EXPECT_EQ(f.sky.player.Top, top) << "y " << y;
        }
    }
}

// ---- firing ----

TEST(Controls, EveryButtonAndShiftStateFiresTheSameShot) {
    SkyOnScreen f;
    f.load();
    f.sky.Form_MouseMove(0, 0, 6000, 9000);
    const Single ship_top = f.sky.player.Top;
    for (Integer button : std::initializer_list<Integer>{1, 2, 4}) {
        for (Integer shift = 0; shift <= 7; ++shift) {
            SCOPED_TRACE("button " + std::to_string(button) + ", shift " + std::to_string(shift));
            f.sky.bomb.Visible = false;
            f.sky.bomb.Left = 100;
            f.sky.bomb.Top = 100;

            f.sky.Form_MouseDown(button, shift, 6000, 9000);

            EXPECT_TRUE(f.sky.bomb.Visible);
            EXPECT_EQ(f.sky.bomb.Left, 6000);
            EXPECT_EQ(f.sky.bomb.Top, ship_top + 250);
        }
    }
}

TEST(Controls, ClickFarAboveTheShipStartsTheShotAtTheShipAtThePointersX) {
    SkyOnScreen f;
    f.load();
    const Single ship_left = f.sky.player.Left, ship_top = f.sky.player.Top;

    // The pointer is elsewhere than the ship (no move came first), high up at the top edge.
    f.sky.Form_MouseDown(1, 0, 3001.5f, 0);

    EXPECT_TRUE(f.sky.bomb.Visible);
    // The shot's left edge goes to x: it is not centred on the pointer.
    EXPECT_EQ(f.sky.bomb.Left, 3001.5f);
    EXPECT_EQ(f.sky.bomb.Top, ship_top + 250);
    // Firing does not move the ship.
    EXPECT_EQ(f.sky.player.Left, ship_left);
    EXPECT_EQ(f.sky.player.Top, ship_top);
}

TEST(Controls, SecondClickTakesTheOneShotBackToTheShip) {
    SkyOnScreen f;
    f.load();
    const Single ship_top = f.sky.player.Top;

    // Two clicks at once: the second places the shot.
    f.sky.Form_MouseDown(1, 0, 2000, 0);
    f.sky.Form_MouseDown(2, 0, 9000, 0);
    EXPECT_EQ(f.sky.bomb.Left, 9000);
    EXPECT_EQ(f.sky.bomb.Top, ship_top + 250);
    EXPECT_TRUE(f.sky.bomb.Visible);

    // A click while the first shot is in flight starts it again from the ship.
    f.tick();
    ASSERT_TRUE(f.sky.bomb.Visible) << "the first shot must still be flying";
    ASSERT_EQ(f.sky.bomb.Top, ship_top + 250 - 45 * 50);
    f.sky.Form_MouseDown(4, 0, 11000, 0);
    EXPECT_EQ(f.sky.bomb.Left, 11000);
    EXPECT_EQ(f.sky.bomb.Top, ship_top + 250);
    EXPECT_TRUE(f.sky.bomb.Visible);
}

// ---- the quit key ----

TEST(Controls, F1QuitsWithAnyShiftState) {
    SkyOnScreen f;
    f.load();
    for (Integer shift = 0; shift <= 7; ++shift) {
        EXPECT_TRUE(game_test::quits([&] { f.sky.Form_KeyDown(112, shift); })) << "shift " << shift;
    }
}

TEST(Controls, EveryOtherKeyIsIgnored) {
    // Escape, Enter, the arrows, the other function keys, 'P', zero, the numeric pad's divide key, F1's code with
    // a high byte, the ends of the range.
    const Integer keys[] = {27, 13, 37, 38, 39, 40, 113, 123, 80, 0, 111, 112 + 256, 65, 32, -112, 32767, -32768};
    SkyOnScreen f;
    f.load();
    const Single ship_left = f.sky.player.Left;
    for (Integer key : keys) {
        for (Integer shift = 0; shift <= 7; ++shift) {
            EXPECT_FALSE(game_test::quits([&] { f.sky.Form_KeyDown(key, shift); }))
                << "key " << key << ", shift " << shift;
        }
    }
    EXPECT_EQ(f.sky.player.Left, ship_left);
    EXPECT_FALSE(f.sky.bomb.Visible);
}

// Positions in twips, as the handlers see them; the screen speaks pixels.
screen::InputEvent mouse_move(Single x) {
    return {screen::InputKind::MouseMove, 0, 0, x / runtime::k_twips_per_pixel, 0};
}
screen::InputEvent mouse_down(Single x) {
    return {screen::InputKind::MouseDown, 1, 0, x / runtime::k_twips_per_pixel, 0};
}
screen::InputEvent key_down(Integer key_code, Integer shift = 0) {
    return {screen::InputKind::KeyDown, 0, shift, 0, 0, key_code};
}

TEST(Controls, F1EndsTheEventLoopQuietlyAndNoLaterEventIsHandled) {
    struct LoopCase {
        const char* name;
        std::vector<screen::InputEvent> script;
        Single ship_left;
    };
    // The ship is at its design place after start-up until the pointer moves.
    const LoopCase cases[] = {
        {"F1 first: the move after it is never handled", {key_down(112), mouse_move(3000)}, 6960},
        {"Ctrl+F1 first", {key_down(112, 2), mouse_move(3000)}, 6960},
        {"the move first, then F1", {mouse_move(3000), key_down(112)}, 3000 - 525},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkyOnScreen f;
        f.screen.use_manual_clock(screen::Clock::time_point{});
        for (const auto& event : c.script) f.screen.queue(event);
        int idles = 0;
        // Should the quit not come, the loop would wait for timers for ever; stop it and let the test fail.
        f.screen.on_idle = [&](screen::HeadlessScreen&) {
            if (++idles > 10) throw std::runtime_error("F1 did not end the loop");
        };
        std::ostringstream errors;

        EXPECT_EQ(runtime::run(f.sky, f.screen, f.typeface, errors), 0);

        EXPECT_EQ(idles, 0) << "the loop waited after F1";
        EXPECT_EQ(errors.str(), "");
        EXPECT_TRUE(f.screen.errors_shown().empty());
        EXPECT_EQ(f.sky.player.Left, c.ship_left);
        EXPECT_TRUE(f.sounds.empty());
    }
}

// ---- through the event loop ----

// `sky` that notes, at the start of each game tick, what the tick is about to see.
class WatchedSky : public game::Sky {
public:
    struct Seen {
        Single ship_left;
        Single shot_top;
        bool shot_visible;
    };
    void Timer1_Timer() override {
        seen.push_back({player.Left, bomb.Top, bomb.Visible});
        game::Sky::Timer1_Timer();
    }
    std::vector<Seen> seen;
};

TEST(Controls, InputBetweenTwoTimerEventsIsSeenByTheNextOne) {
    screen::HeadlessScreen screen(1035, 844);
    runtime::NoTypeface typeface;
    WatchedSky sky;
    sky.pause = [](runtime::Long) {};
    sky.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
    screen.use_manual_clock(screen::Clock::time_point{});

    // Before the first event the pointer moves; after the first, it moves again and clicks; after the third the
    // loop is stopped. Whole pixels, as a mouse gives them: 267 and 600.
    screen.queue(mouse_move(4005));
    bool fired = false;
    screen.on_idle = [&](screen::HeadlessScreen& s) {
        if (sky.seen.size() == 1 && !fired) {
            s.queue(mouse_move(9000));
            s.queue(mouse_down(9000));
            fired = true;
        }
        if (sky.seen.size() == 3) throw runtime::QuitRequest{};
    };
    std::ostringstream errors;

    ASSERT_EQ(runtime::run(sky, screen, typeface, errors), 0);
    EXPECT_EQ(errors.str(), "");

    ASSERT_EQ(sky.seen.size(), 3u);
    const Single ship_top = sky.player.Top;
    // The first event: the ship under the first position, the shot not fired, hidden and waiting at the ship.
    EXPECT_EQ(sky.seen[0].ship_left, 4005 - 525);
    EXPECT_FALSE(sky.seen[0].shot_visible);
    EXPECT_EQ(sky.seen[0].shot_top, ship_top);
    // The second: the ship under the second position, the shot at its start, not yet moved.
    EXPECT_EQ(sky.seen[1].ship_left, 9000 - 525);
    EXPECT_TRUE(sky.seen[1].shot_visible);
    EXPECT_EQ(sky.seen[1].shot_top, ship_top + 250);
    // The third: one event of rising.
    EXPECT_EQ(sky.seen[2].ship_left, 9000 - 525);
    EXPECT_TRUE(sky.seen[2].shot_visible);
    EXPECT_EQ(sky.seen[2].shot_top, ship_top + 250 - 45 * 50);
    EXPECT_EQ(sky.bomb.Left, 9000);
}

}  // namespace
