/*
 * Plays complete games without a person and reports whether the game kept its rules.
 * play_watched_game wires three parts together: WatchedSky runs each game handler and then calls a
 * hook, Watch uses that hook to compare the game's state with what it remembered, and RandomPlayer
 * queues input on the screen whenever the loop is idle. Control leaves the loop by exception: a
 * quit from the game, the event limit, or the first failed check. The result is then turned into a
 * GameReport. The hooks must be in place before Form_Load runs, because the first check follows
 * it.
 */
#include "tests/reliability/watched_game.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "forms/runtime/errors.h"
#include "forms/runtime/event_loop.h"

namespace reliability {

const char* name_of(Handler handler) {
    switch (handler) {
        case Handler::Load: return "Load";
        case Handler::Timer1: return "Timer1";
        case Handler::Timer3: return "Timer3";
        case Handler::MouseMove: return "MouseMove";
        case Handler::MouseDown: return "MouseDown";
        case Handler::KeyDown: return "KeyDown";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new handler lacks a name.
    return "?";
}

void WatchedSky::Form_Load() {
    Sky::Form_Load();
    // If the base handler throws, as it does when the game quits, this line is skipped, so the
    // hook sees finished handlers only.
    after(Handler::Load);
}
void WatchedSky::Timer1_Timer() {
    // Counted before the tick runs: a quit inside it leaves timer1_begun one ahead of Watch's
    // timer1_events, which is how at_end recognises an ending inside a tick.
    ++timer1_begun;
    Sky::Timer1_Timer();
    after(Handler::Timer1);
}
void WatchedSky::Timer3_Timer() {
    Sky::Timer3_Timer();
    after(Handler::Timer3);
}
void WatchedSky::Form_MouseMove(Integer Button, Integer Shift, Single X, Single Y) {
    Sky::Form_MouseMove(Button, Shift, X, Y);
    after(Handler::MouseMove);
}
void WatchedSky::Form_MouseDown(Integer Button, Integer Shift, Single X, Single Y) {
    Sky::Form_MouseDown(Button, Shift, X, Y);
    after(Handler::MouseDown);
}
void WatchedSky::Form_KeyDown(Integer KeyCode, Integer Shift) {
    Sky::Form_KeyDown(KeyCode, Shift);
    after(Handler::KeyDown);
}

// Both sizes must be at least 1, since below takes a remainder by them. The starting pointer
// position uses up the first two random draws.
RandomPlayer::RandomPlayer(std::uint32_t seed, const game::Sky& sky, int width_px, int height_px, int attention)
    : random_(seed), sky_(sky), width_px_(width_px), height_px_(height_px), attention_(attention) {
    pointer_x_px_ = static_cast<int>(below(static_cast<std::uint32_t>(width_px_)));
    pointer_y_px_ = static_cast<int>(below(static_cast<std::uint32_t>(height_px_)));
}

void RandomPlayer::look(screen::HeadlessScreen& screen, long moment) {
    // The loop asks again after handling the input; time passes only once nothing is queued.
    if (moment == last_look_) return;
    // last_look_ starts at -1, so the look at moment 0, before any timer event, already acts.
    last_look_ = moment;
    // With attention 0 the first test short-circuits and no random number is drawn; with 100 the
    // draw (0 to 99) always passes. When dodge finds no danger or no safe place it returns false,
    // and the look goes on to an ordinary action or idle spell.
    if (attention_ > 0 && static_cast<int>(below(100)) < attention_ && dodge(screen)) return;
    if (idle_events_ > 0) {
        --idle_events_;
        return;
    }
    // One roll picks the action by cumulative bounds: 25 in 100 a sweep, 15 a move under an enemy,
    // 12 a click, 18 a move and click, 3 a key, and the remaining 27 start an idle spell.
    const std::uint32_t roll = below(100);
    if (roll < 25) {
        // A sweep of the mouse: a burst of moves, handled whole before one paint.
        for (std::uint32_t moves = 1 + below(3); moves > 0; --moves) move_anywhere(screen);
    } else if (roll < 40) {
        move_under_an_enemy(screen);
    } else if (roll < 52) {
        if (below(4) == 0) move_anywhere(screen);
        click(screen);
    } else if (roll < 70) {
        // Aliens never move sideways: a shot fired from under one rises into it unless a new click takes it back.
        move_under_an_enemy(screen);
        click(screen);
    } else if (roll < 73) {
        press_a_key(screen);
    } else {
        // Gives 2 to 8 further looks without ordinary action. This look does nothing either, and a
        // look that dodges does not use up the spell.
        idle_events_ = 2 + static_cast<int>(below(7));
    }
}

// Judges a ship whose left edge is at ship_left, which may be a place it has not moved to yet;
// everything else is read from the game as it stands. Distances are in twips.
bool RandomPlayer::in_danger(Single ship_left) const {
    // What one tick can bring: a mothership sweeps 45 x 25 twips, an alien drops 15 x 35.
    constexpr Single k_sweep = 1125, k_drop = 525, k_margin = 600;
    const auto& ship = sky_.player;
    const Single ship_right = ship_left + ship.Width;
    const auto& bomb = sky_.ufobomb;
    // Only the horizontal distance counts: the bomb's height is ignored, so the column under it is
    // avoided from the moment it is shown or falling.
    if ((bomb.Visible || sky_.bombfalling) && bomb.Left >= ship_left - k_margin && bomb.Left <= ship_right + k_margin)
        return true;
    // A shown mothership releases the bomb wherever its Left passes over the ship's span.
    const auto& active = sky_.sweepright ? sky_.ufo6 : sky_.ufo5;
    if (active.Visible) {
        // The span the mothership's Left can cross in one tick: ufo6 moves right, ufo5 left. With
        // ufo5 at Left 5000 the span is 3875 to 5000, so a ship is in danger when its left edge is
        // at most 5600 and its right edge at least 3275.
        const Single from = sky_.sweepright ? active.Left : active.Left - k_sweep;
        const Single to = sky_.sweepright ? active.Left + k_sweep : active.Left;
        if (to >= ship_left - k_margin && from <= ship_right + k_margin) return true;
    }
    // An alien crashes when its box comes to hold the ship's top-left corner.
    for (int i = 1; i <= 15; ++i) {
        const auto& alien = sky_.ufo1(i);
        if (!alien.Visible) continue;
        // The corner is tested with 100 twips to spare at each side, and the alien's bottom is
        // extended by two drops, 1050 twips, so the danger is seen before the tick that brings the
        // crash.
        if (ship_left >= alien.Left - 100 && ship_left <= alien.Left + alien.Width + 100 &&
            alien.Top <= ship.Top + 100 && alien.Top + alien.Height + 2 * k_drop >= ship.Top)
            return true;
    }
    return false;
}

bool RandomPlayer::dodge(screen::HeadlessScreen& screen) {
    const Single half_ship = sky_.player.Width / 2;
    if (!in_danger(sky_.player.Left)) return false;
    // Bounded, because the whole width may be dangerous; after 16 unsafe picks the caller carries
    // on as if nothing was noticed.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int x_px = static_cast<int>(below(static_cast<std::uint32_t>(width_px_)));
        // Tests the ship as centred on the candidate pixel: x_px 100 is 1500 twips, and a ship 900
        // wide would have its left edge at 1050. Changing how the ship follows the mouse means
        // changing this too.
        if (in_danger(static_cast<Single>(x_px * 15) - half_ship)) continue;
        move_to(screen, x_px, pointer_y_px_);
        return true;
    }
    return false;
}

void RandomPlayer::move_to(screen::HeadlessScreen& screen, int x_px, int y_px) {
    // The position is remembered when the move is queued, not when it is handled, so a click
    // queued in the same look lands at the new place.
    pointer_x_px_ = x_px;
    pointer_y_px_ = y_px;
    // The screen reports positions in twips, 15 to a pixel.
    screen.queue({screen::InputKind::MouseMove, 0, 0, static_cast<float>(x_px), static_cast<float>(y_px)});
    ++inputs;
}

void RandomPlayer::move_anywhere(screen::HeadlessScreen& screen) {
    move_to(screen, static_cast<int>(below(static_cast<std::uint32_t>(width_px_))),
            static_cast<int>(below(static_cast<std::uint32_t>(height_px_))));
}

void RandomPlayer::move_under_an_enemy(screen::HeadlessScreen& screen) {
    std::vector<const runtime::PictureBox*> enemies;
    for (int i = 1; i <= 15; ++i)
        if (sky_.ufo1(i).Visible) enemies.push_back(&sky_.ufo1(i));
    if (sky_.ufo5.Visible) enemies.push_back(&sky_.ufo5);
    if (sky_.ufo6.Visible) enemies.push_back(&sky_.ufo6);
    // Must come before the pick below, which would otherwise take a remainder by zero.
    if (enemies.empty()) return move_anywhere(screen);
    const runtime::PictureBox& enemy = *enemies[below(static_cast<std::uint32_t>(enemies.size()))];
    const double x = enemy.Left + static_cast<double>(below(static_cast<std::uint32_t>(enemy.Width)));
    // The pointer cannot leave the screen: an enemy partly off the edge is followed as far as the edge.
    const int x_px = std::clamp(static_cast<int>(std::floor(x / 15)), 0, width_px_ - 1);
    move_to(screen, x_px, static_cast<int>(below(static_cast<std::uint32_t>(height_px_))));
}

void RandomPlayer::click(screen::HeadlessScreen& screen) {
    constexpr std::int16_t k_buttons[] = {1, 2, 4};
    const std::int16_t button = k_buttons[below(3)];
    const auto shift = static_cast<std::int16_t>(below(8));
    screen.queue({screen::InputKind::MouseDown, button, shift, static_cast<float>(pointer_x_px_),
                  static_cast<float>(pointer_y_px_)});
    ++inputs;
}

void RandomPlayer::press_a_key(screen::HeadlessScreen& screen) {
    // Anything but F1 (112), which would quit.
    constexpr std::int16_t k_keys[] = {13, 27, 32, 37, 38, 39, 40, 65, 113, 123};
    screen::InputEvent key{screen::InputKind::KeyDown};
    // A key that quits would end the game outside a tick, which at_end reports as a broken
    // promise, so such a key must not be added to the table.
    key.key_code = k_keys[below(std::size(k_keys))];
    key.shift = static_cast<std::int16_t>(below(8));
    screen.queue(key);
    ++inputs;
}

namespace {

// A promise that failed, carried out of the event loop.
struct PromiseBroken {
    // The struct is deliberately not a std::exception, and neither is EventLimitReached:
    // runtime::run turns those into status 1, while other types pass through it to
    // play_watched_game.
    std::string what;
};
// The game has run its allotted events.
struct EventLimitReached {};

// Nine significant digits are enough to tell any two 32-bit floats apart, so a position just past
// a limit does not print as the limit itself.
std::string number(double value) {
    std::ostringstream text;
    text.precision(9);
    text << value;
    return text.str();
}

// Checks the game's standing promises after each handler; the first one that fails stops the game.
class Watch {
public:
    explicit Watch(const WatchedSky& sky) : sky_(sky) {}

    void after(Handler handler) {
        handler_ = handler;
        // Counted before the checks, so a failure message includes the handler that has just
        // finished.
        if (handler == Handler::Timer1) ++timer1_events;
        if (handler == Handler::Timer3) ++timer3_events;

        if (sky_.outcome != 0) fail("outcome is " + std::to_string(sky_.outcome) + " while the game goes on");
        if (sky_.hits < hits_) fail("hits fell from " + std::to_string(hits_) + " to " + std::to_string(sky_.hits));
        if (sky_.crashes < crashes_)
            fail("crashes fell from " + std::to_string(crashes_) + " to " + std::to_string(sky_.crashes));
        // Stored only after the comparisons above; at_end measures the last, unfinished tick
        // against these values.
        hits_ = sky_.hits;
        crashes_ = sky_.crashes;

        check_rows(handler);
        check_motherships();
        check_stars();
        check_finite();
    }

    // The game quit from inside a tick: it must have reached one of its limits or the bomb rule, and ended the
    // way endgame ends it.
    void at_end(const std::vector<std::string>& sounds, const std::vector<runtime::Long>& pauses) {
        // The hook did not run for the tick that quit, so handler_ still names an earlier handler
        // and would mislabel the messages below.
        handler_ = Handler::Timer1;
        if (sky_.timer1_begun != timer1_events + 1) fail("the program quit outside a game tick");
        const bool saved = sky_.outcome == 1;
        if (!saved && sky_.outcome != 2) fail("the game ended with outcome " + std::to_string(sky_.outcome));
        if (sky_.hits < hits_ || sky_.crashes < crashes_) fail("a counter fell in the last tick");
        if (saved && !(sky_.hits > 16 && sky_.crashes <= 2))
            fail("won with " + std::to_string(sky_.hits) + " hits and " + std::to_string(sky_.crashes) + " crashes");
        // More than two crashes explain a loss by themselves; with two or fewer, the bomb has to
        // account for it.
        if (!saved && sky_.crashes <= 2) {
            // Lost without the crash limit: only the bomb rule, after the sub-steps (so the hit limit was not
            // reached), with the bomb's corner at or below the ship's top within its span.
            const auto& bomb = sky_.ufobomb;
            const auto& ship = sky_.player;
            const bool bomb_on_ship =
                ship.Left <= bomb.Left && bomb.Left <= ship.Left + ship.Width && bomb.Top >= ship.Top;
            if (!bomb_on_ship || sky_.hits > 16)
                fail("lost with " + std::to_string(sky_.crashes) + " crashes and no bomb on the ship");
        }
        const std::string sound = saved ? "c:\\asound\\yehh.wav" : "c:\\asound\\haga.wav";
        // The lists cover the whole game, so a sound or pause before the end fails here as well as
        // a missing one.
        if (sounds != std::vector<std::string>{sound})
            fail("the end played " + std::to_string(sounds.size()) + " sounds, not " + sound);
        if (pauses != std::vector<runtime::Long>{18000000}) fail("the end did not pause once for 18000000 passes");
        if (sky_.Timer1.Enabled || sky_.Timer3.Enabled) fail("a timer still runs after the end");
        const std::string message =
            saved ? "YOU HAVE SAVED THE EARTH FROM THE BABY EATERS" : "YOU HAVE YOU HAVE FAILED EARTH IS DEAD";
        if (!sky_.Label1.Visible || sky_.Label1.Caption != message) fail("the end message is not shown");
    }

    long timer1_events = 0;
    long timer3_events = 0;

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw PromiseBroken{what + " (after " + name_of(handler_) + ", " + std::to_string(timer1_events) +
                            " Timer1 events and " + std::to_string(timer3_events) + " Timer3 frames)"};
    }

    void check_rows(Handler handler) {
        if (sky_.substeps != 45) fail("substeps is " + std::to_string(sky_.substeps));
        if (sky_.rowturn < 1 || sky_.rowturn > 3) fail("rowturn is " + std::to_string(sky_.rowturn));
        // 45 sub-steps are fifteen whole turns of the three rows.
        if (handler == Handler::Timer1 && sky_.rowturn != rowturn_)
            fail("rowturn went from " + std::to_string(rowturn_) + " to " + std::to_string(sky_.rowturn) +
                 " in one tick");
        if (handler == Handler::Load && sky_.rowturn != 1) fail("rowturn starts at " + std::to_string(sky_.rowturn));
        // Handlers other than Timer1 may leave another row from 1 to 3; the next tick is measured
        // from whatever was left here.
        rowturn_ = sky_.rowturn;
        for (int i = 1; i <= 15; ++i) {
            const bool shown = sky_.ufo1(i).Visible;
            // Tested before the flag is set below. Being seen hidden once marks an alien as
            // destroyed for the rest of the game.
            if (destroyed_[i] && shown) fail("alien " + std::to_string(i) + " is shown again after it was destroyed");
            if (!shown) {
                if (handler == Handler::Load) fail("alien " + std::to_string(i) + " starts hidden");
                destroyed_[i] = true;
            }
        }
    }

    void check_motherships() {
        if (sky_.sweepright != 0 && sky_.sweepright != 1) fail("sweepright is " + std::to_string(sky_.sweepright));
        // Both may be hidden at once; sweepright 0 stands for ufo5 and 1 for ufo6, even while
        // neither is shown.
        if (sky_.ufo5.Visible && sky_.ufo6.Visible) fail("both motherships are shown");
        if (sky_.ufo5.Visible && sky_.sweepright != 0) fail("ufo5 is shown while ufo6 is the active mothership");
        if (sky_.ufo6.Visible && sky_.sweepright != 1) fail("ufo6 is shown while ufo5 is the active mothership");
    }

    void check_stars() {
        for (int i = 1; i <= 100; ++i) {
            const Single x = sky_.starx(i), y = sky_.stary(i);
            // Written as a negated conjunction so that a NaN position, for which each comparison
            // is false, fails too.
            if (!(x >= 0 && x < sky_.Width && y >= 0 && y < sky_.Height))
                fail("star " + std::to_string(i) + " at " + number(x) + ", " + number(y) + " is outside the window");
        }
        if (sky_.starx(0) != 0 || sky_.stary(0) != 0 || sky_.starspeed(0) != 0) fail("star 0 was touched");
    }

    void check_finite() {
        auto finite = [&](const char* name, Single left, Single top) {
            if (!std::isfinite(left) || !std::isfinite(top))
                fail(std::string(name) + " is at " + number(left) + ", " + number(top));
        };
        // Starts at 0, unlike check_rows, so the array's element 0 is covered along with the
        // fifteen aliens.
        for (int i = 0; i <= 15; ++i) finite("an alien", sky_.ufo1(i).Left, sky_.ufo1(i).Top);
        finite("player", sky_.player.Left, sky_.player.Top);
        finite("ufo5", sky_.ufo5.Left, sky_.ufo5.Top);
        finite("ufo6", sky_.ufo6.Left, sky_.ufo6.Top);
        finite("explosion", sky_.explosion.Left, sky_.explosion.Top);
        // The hidden shot rises without limit by design; it stays finite however long a game runs.
        finite("bomb", sky_.bomb.Left, sky_.bomb.Top);
        finite("ufobomb", sky_.ufobomb.Left, sky_.ufobomb.Top);
    }

    const WatchedSky& sky_;
    Handler handler_ = Handler::Load;
    Integer hits_ = 0;
    Integer crashes_ = 0;
    Integer rowturn_ = 1;
    // Sixteen entries let the alien's number serve as the index; entry 0 stays unused.
    bool destroyed_[16] = {};
};

}  // namespace

GameReport play_watched_game(const GameSetup& setup) {
    screen::HeadlessScreen screen(setup.width_px, setup.height_px);
    runtime::NoTypeface typeface;
    WatchedSky sky;
    std::vector<std::string> sounds;
    std::vector<runtime::Long> pauses;
    sky.play_sound = [&](const char* path, std::uint32_t) {
        sounds.push_back(path);
        return runtime::Long{1};
    };
    // Records the requested passes instead of waiting, so the pause at the end costs a test no
    // time.
    sky.pause = [&](runtime::Long passes) { pauses.push_back(passes); };
    sky.random().fix_seed(setup.seed);

    Watch watch(sky);
    sky.after = [&](Handler handler) { watch.after(handler); };
    RandomPlayer player(setup.seed, sky, setup.width_px, setup.height_px, setup.attention);
    // A manual clock with a fixed start keeps the run independent of real time.
    screen.use_manual_clock(screen::Clock::time_point{});
    screen.on_idle = [&](screen::HeadlessScreen& idle_screen) {
        // Thrown between handlers, when the loop would wait, so the game is not cut off in the
        // middle of a tick. Both counters must reach the limit.
        if (watch.timer1_events >= setup.event_limit && watch.timer3_events >= setup.event_limit)
            throw EventLimitReached{};
        // The sum grows with each finished timer event, giving the player a new moment each time.
        player.look(idle_screen, watch.timer1_events + watch.timer3_events);
    };

    GameReport report;
    std::ostringstream errors;
    try {
        int status = 0;
        if (setup.through_event_loop) {
            status = runtime::run(sky, screen, typeface, errors);
        } else {
            try {
                sky.attach(screen, typeface);
                sky.Form_Load();
                // Has no end condition: a quit, an error or the limit leaves it by exception. Even
                // events are star frames and odd ones ticks, so a limit of 3000 stops it at event
                // 6000, after 3000 of each.
                for (long event = 0;; ++event) {
                    screen.on_idle(screen);
                    while (auto input = screen.poll_event()) sky.dispatch(*input);
                    if (event % 2 == 0) sky.Timer3_Timer();
                    else sky.Timer1_Timer();
                }
            } catch (const runtime::QuitRequest&) {
            } catch (const runtime::RuntimeError& error) {
                // Leaves the error text and status 1, as runtime::run does, so the code below
                // treats both ways of playing alike.
                errors << error.report();
                status = 1;
            }
        }
        if (status != 0) {
            report.broken = "status " + std::to_string(status) + ": " + errors.str();
        } else {
            // May throw PromiseBroken itself, caught below. Once it returns, outcome is known to
            // be 1 or 2, so anything but 1 is a loss.
            watch.at_end(sounds, pauses);
            report.ending = sky.outcome == 1 ? Ending::Won : Ending::Lost;
        }
    } catch (const EventLimitReached&) {
        report.ending = Ending::Unfinished;
    } catch (const PromiseBroken& broken) {
        report.broken = broken.what;
    } catch (const std::exception& error) {
        report.broken = std::string("exception: ") + error.what();
    }
    // A non-empty text is what marks a game as broken, whichever path set it.
    if (!report.broken.empty()) report.ending = Ending::Broken;
    // Counts finished ticks, so the tick in which a game ended is not included.
    report.timer1_events = watch.timer1_events;
    report.timer3_events = watch.timer3_events;
    report.inputs = player.inputs;
    report.hits = sky.hits;
    report.crashes = sky.crashes;
    return report;
}

std::string describe(const GameSetup& setup, const GameReport& report) {
    // Indexed by the value of Ending, so the order must match the enumerators.
    static const char* const k_endings[] = {"won", "lost", "unfinished", "broken"};
    return "seed " + std::to_string(setup.seed) + " at " + std::to_string(setup.width_px) + " x " +
           std::to_string(setup.height_px) + ": " + k_endings[static_cast<int>(report.ending)] + " after " +
           std::to_string(report.timer1_events) + " Timer1 events, " + std::to_string(report.timer3_events) +
           " Timer3 frames, " + std::to_string(report.inputs) + " inputs, " + std::to_string(report.hits) + " hits, " +
           std::to_string(report.crashes) + " crashes" + (report.broken.empty() ? "" : "; " + report.broken);
}

}  // namespace reliability
