#pragma once
// Whole games of `sky` through the real event loop on a headless screen with a manual clock, played by a seeded
// random player and watched after every handler for what the game promises throughout: counters that never
// fall, destroyed aliens that stay destroyed, the row cycle, one active mothership, stars inside the window,
// positions that stay finite, and an outcome that appears only when the game ends.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "forms/screen/headless_screen.h"
#include "game/sky.h"

namespace reliability {

using runtime::Integer;
using runtime::Single;

enum class Handler { Load, Timer1, Timer3, MouseMove, MouseDown, KeyDown };

const char* name_of(Handler handler);

// `sky` with a hook after each of its handlers, run when the handler has returned, where the loop would paint.
class WatchedSky final : public game::Sky {
public:
    // In the order the loop hands out events: start-up, then input, then timers.
    void Form_Load() override;
    void Form_MouseMove(Integer Button, Integer Shift, Single X, Single Y) override;
    void Form_MouseDown(Integer Button, Integer Shift, Single X, Single Y) override;
    void Form_KeyDown(Integer KeyCode, Integer Shift) override;
    void Timer1_Timer() override;
    void Timer3_Timer() override;

    std::function<void(Handler)> after;
    // Timer1 events begun; one more than those finished when the game ended inside a tick.
    long timer1_begun = 0;
};

// Moves, clicks, keys other than F1 and idle spells, at random but repeatable from the seed. Like a person it looks
// once between two timer events, and its clicks land where its pointer is. Its attention (0 to 100) is how often a
// look notices danger (a falling bomb, a mothership about to pass over, an alien coming down onto the ship) and
// moves the ship somewhere safe, idle spell or not.
class RandomPlayer {
public:
    RandomPlayer(std::uint32_t seed, const game::Sky& sky, int width_px, int height_px, int attention);

    // Called whenever the loop would wait; acts at most once per moment, the number of timer events so far.
    void look(screen::HeadlessScreen& screen, long moment);

    long inputs = 0;

private:
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }
    void move_to(screen::HeadlessScreen& screen, int x_px, int y_px);
    void move_anywhere(screen::HeadlessScreen& screen);
    void move_under_an_enemy(screen::HeadlessScreen& screen);
    void click(screen::HeadlessScreen& screen);
    void press_a_key(screen::HeadlessScreen& screen);
    bool in_danger(Single ship_left) const;
    bool dodge(screen::HeadlessScreen& screen);

    std::mt19937 random_;
    const game::Sky& sky_;
    int width_px_, height_px_;
    int attention_;
    int pointer_x_px_, pointer_y_px_;
    int idle_events_ = 0;
    long last_look_ = -1;
};

enum class Ending { Won, Lost, Unfinished, Broken };

struct GameSetup {
    int width_px = 1035;
    int height_px = 844;
    std::uint32_t seed = 1;
    int attention = 0;  // the player's, 0 to 100
    // The game is stopped, and counted unfinished, at the first wait after this many Timer1 events and as many
    // Timer3 frames.
    long event_limit = 3000;
    // Through runtime::run, which paints after every handler; or the handlers called straight in the loop's
    // order, star frame then tick, the player's input before each, painting only at the end.
    bool through_event_loop = true;
};

struct GameReport {
    Ending ending = Ending::Broken;
    // What went wrong, for a broken game: the first promise that failed, or the runtime's own report.
    std::string broken;
    long timer1_events = 0;
    long timer3_events = 0;
    long inputs = 0;
    runtime::Integer hits = 0;
    runtime::Integer crashes = 0;
};

// Plays one whole game and watches it; never throws.
GameReport play_watched_game(const GameSetup& setup);

// "seed 7 at 640 x 480: ..." for failure messages.
std::string describe(const GameSetup& setup, const GameReport& report);

}  // namespace reliability
