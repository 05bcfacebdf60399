// The end of the game: the message and the sound for each outcome, the order in which the end happens, where
// the message stands, and that nothing is handled once the end has begun.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "forms/runtime/event_loop.h"
#include "tests/game/sky_fixture.h"

namespace {

using runtime::Long;
using runtime::Single;

constexpr const char* k_saved_message = "YOU HAVE SAVED THE EARTH FROM THE BABY EATERS";
constexpr const char* k_failed_message = "YOU HAVE YOU HAVE FAILED EARTH IS DEAD";
constexpr const char* k_saved_sound = "c:\\asound\\yehh.wav";
constexpr const char* k_failed_sound = "c:\\asound\\haga.wav";

struct LoadedSky : game_test::SkyOnScreen {
    explicit LoadedSky(int left_px = 0, int top_px = 0) : SkyOnScreen(1035, 844, left_px, top_px) { load(); }

    bool endgame_quits() {
        return game_test::quits([this] { sky.endgame(); });
    }
};

TEST(Endgame, OnlyOutcomeOneIsSavedEveryOtherValueFails) {
    struct Case {
        runtime::Integer outcome;
        const char* message;
        const char* sound;
    };
    const std::vector<Case> cases = {
        {1, k_saved_message, k_saved_sound},    {2, k_failed_message, k_failed_sound},
        {0, k_failed_message, k_failed_sound},  {7, k_failed_message, k_failed_sound},
        {-1, k_failed_message, k_failed_sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("outcome " + std::to_string(c.outcome));
        LoadedSky f;
        f.sky.outcome = c.outcome;
        EXPECT_TRUE(f.endgame_quits());
        EXPECT_EQ(f.sky.Label1.Caption, c.message);
        EXPECT_EQ(f.sounds, std::vector<std::string>{c.sound});
        EXPECT_EQ(f.sound_flags, std::vector<std::uint32_t>{0});
        EXPECT_EQ(f.pauses, std::vector<Long>{18000000});
    }
}

// What the sky looks like when the pause begins, and whether the pause had happened when the sound began.
struct AtThePause {
    bool reached = false;
    bool sprites_hidden = false;
    bool template_visible = false;
    bool timer1_enabled = true, timer3_enabled = true;
    std::string caption;
    bool label_visible = false;
    Single label_left = 0, label_top = 0;
    std::size_t presents = 0;
    std::uint32_t label_top_left = 0, label_bottom_right = 0;
    Long passes = 0;
};

// The end hides every sprite but the template, stops both timers, shows the message and paints it before the
// pause, pauses, plays the sound after the pause, and quits after the sound.
TEST(Endgame, ClearsStopsShowsAndPaintsThenPausesThenPlaysThenQuits) {
    LoadedSky f;
    // Everything the end hides is shown, except the ship and one alien, already hidden as on the failed paths.
    for (auto* sprite : {&f.sky.ufo5, &f.sky.ufo6, &f.sky.explosion}) sprite->Visible = true;
    f.sky.bomb.Visible = true;
    f.sky.ufobomb.Visible = true;
    f.sky.player.Visible = false;
    f.sky.ufo1(7).Visible = false;
    f.sky.outcome = 2;
    f.sky.paint();
    const std::size_t presents_before = f.screen.presents();
    const std::uint32_t label_place_before = f.screen.pixel(200, 333);

    std::vector<std::string> order;
    AtThePause at;
    f.sky.pause = [&](Long passes) {
        order.push_back("pause");
        game::Sky& s = f.sky;
        at.reached = true;
        at.passes = passes;
        at.sprites_hidden = !s.player.Visible && !s.ufobomb.Visible && !s.bomb.Visible && !s.explosion.Visible &&
                            !s.ufo5.Visible && !s.ufo6.Visible;
        for (int i = 1; i <= 15; ++i) at.sprites_hidden = at.sprites_hidden && !s.ufo1(i).Visible;
        at.template_visible = s.ufo1(0).Visible;
        at.timer1_enabled = s.Timer1.Enabled;
        at.timer3_enabled = s.Timer3.Enabled;
        at.caption = s.Label1.Caption;
        at.label_visible = s.Label1.Visible;
        at.label_left = s.Label1.Left;
        at.label_top = s.Label1.Top;
        at.presents = f.screen.presents();
        // The label at 3000, 5000 twips: pixel 200, 333. Without a typeface it is its border alone, grey at
        // the top-left corner and white at the bottom-right one.
        at.label_top_left = f.screen.pixel(200, 333);
        at.label_bottom_right = f.screen.pixel(200 + static_cast<int>(s.Label1.Width / 15) - 1,
                                               333 + static_cast<int>(s.Label1.Height / 15) - 1);
    };
    f.sky.play_sound = [&](const char* path, std::uint32_t flags) {
        order.push_back("sound " + std::string(path) + " " + std::to_string(flags));
        return Long{1};
    };

    EXPECT_TRUE(f.endgame_quits());
    EXPECT_EQ(order, (std::vector<std::string>{"pause", std::string("sound ") + k_failed_sound + " 0"}));

    ASSERT_TRUE(at.reached);
    EXPECT_EQ(at.passes, 18000000);
    EXPECT_TRUE(at.sprites_hidden);
    EXPECT_TRUE(at.template_visible);
    EXPECT_FALSE(at.timer1_enabled);
    EXPECT_FALSE(at.timer3_enabled);
    EXPECT_EQ(at.caption, k_failed_message);
    EXPECT_TRUE(at.label_visible);
    EXPECT_EQ(at.label_left, 3000);
    EXPECT_EQ(at.label_top, 5000);
    EXPECT_GT(at.presents, presents_before);
    EXPECT_EQ(label_place_before, 0x000000u);
    EXPECT_EQ(at.label_top_left, 0x808080u);
    EXPECT_EQ(at.label_bottom_right, 0xFFFFFFu);
}

TEST(Endgame, LabelStandsAtTheWindowsPlacePlusThreeThousandAndFiveThousand) {
    struct Case {
        int left_px, top_px;
        Single label_left, label_top;
    };
    for (const Case& c : {Case{0, 0, 3000, 5000}, Case{100, 50, 4500, 5750}}) {
        SCOPED_TRACE("window at " + std::to_string(c.left_px) + ", " + std::to_string(c.top_px) + " px");
        LoadedSky f(c.left_px, c.top_px);
        EXPECT_TRUE(f.endgame_quits());
        EXPECT_EQ(f.sky.Label1.Left, c.label_left);
        EXPECT_EQ(f.sky.Label1.Top, c.label_top);
    }
}

TEST(Endgame, TemplateKeepsItsVisibility) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown, as after start-up" : "hidden");
        LoadedSky f;
        f.sky.ufo1(0).Visible = visible;
        EXPECT_TRUE(f.endgame_quits());
        EXPECT_EQ(f.sky.ufo1(0).Visible, visible);
    }
}

// Through the event loop: the first Timer1 event ends the game, and a move, a click and F1 arrive during the
// pause. None of them is handled, no star frame runs after the end, and the program ends with status 0.
TEST(Endgame, NoEventIsHandledOnceTheEndHasBegun) {
    game_test::SkyOnScreen f;
    f.screen.use_manual_clock(screen::Clock::time_point{} + std::chrono::hours(1));
    bool crash_arranged = false;
    f.screen.on_idle = [&](screen::HeadlessScreen&) {
        if (crash_arranged) return;
        crash_arranged = true;
        f.sky.crashes = 3;  // the crash limit ends the game in the first sub-step of the first tick
    };

    Single ship_left = 0, shot_left = 0, star_y = 0;
    bool paused = false;
    f.sky.pause = [&](Long) {
        paused = true;
        ship_left = f.sky.player.Left;
        shot_left = f.sky.bomb.Left;
        star_y = f.sky.stary(1);
        f.screen.queue({screen::InputKind::MouseMove, 0, 0, 20, 267});
        f.screen.queue({screen::InputKind::MouseDown, 1, 0, 30, 267});
        f.screen.queue({screen::InputKind::KeyDown, 0, 0, 0, 0, 112});
    };

    std::ostringstream errors;
    EXPECT_EQ(runtime::run(f.sky, f.screen, f.typeface, errors), 0);
    EXPECT_EQ(errors.str(), "");
    ASSERT_TRUE(paused);
    EXPECT_EQ(f.sky.outcome, 2);
    EXPECT_EQ(f.sounds, std::vector<std::string>{k_failed_sound});

    EXPECT_EQ(f.sky.player.Left, ship_left);
    EXPECT_NE(ship_left, 300 - f.sky.player.Width / 2) << "the move would have moved the ship";
    EXPECT_EQ(f.sky.bomb.Left, shot_left);
    EXPECT_FALSE(f.sky.bomb.Visible);
    EXPECT_EQ(f.sky.stary(1), star_y);
    int unhandled = 0;
    while (f.screen.poll_event()) ++unhandled;
    EXPECT_EQ(unhandled, 3);
}

}  // namespace
