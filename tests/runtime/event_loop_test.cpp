// The event loop on a headless screen with a clock of the test's own: the order in which it hands out input and
// timer events, the paint after each handler, and how a run ends.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/runtime/event_loop.h"
#include "forms/runtime/numerics.h"
#include "forms/runtime/timer_schedule.h"
#include "forms/screen/headless_screen.h"

namespace {

using namespace std::chrono_literals;
using runtime::Integer;
using runtime::Single;
using screen::InputKind;

const screen::Clock::time_point k_start = screen::Clock::time_point{} + 1000h;
constexpr auto k_tick = runtime::k_timer_tick;

struct Entry {
    std::string what;
    screen::Clock::duration at;  // on the test's clock, since k_start
    bool saw_previous;           // the previous handler's mark was on the screen: a paint came in between
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << "{" << e.what << " at " << e.at.count() << "ns, "
                   << (e.saw_previous ? "after a paint" : "no paint") << "}";
    }
};

// A form with one 1 ms timer whose handlers log themselves, leave a mark of their own on the surface (pixel n of
// the top row for the n-th handler) and then do what the test asks.
class Recorder final : public runtime::Form {
public:
    explicit Recorder(screen::HeadlessScreen& screen) : screen_(screen) {
        Timer1.Interval = 1;
        Timer1.Enabled = true;
        Timer1.on_timer = [this] { handle("timer", on_timer); };
        add_timer(Timer1);
    }

    runtime::Timer Timer1;
    std::function<void()> on_load, on_mouse, on_key, on_timer;
    std::vector<Entry> log;

    void Form_Load() override { handle("load", on_load); }
    void Form_MouseMove(Integer, Integer, Single X, Single) override { handle("move " + number(X), on_mouse); }
    void Form_MouseDown(Integer Button, Integer, Single X, Single) override {
        handle("down " + std::to_string(Button) + " " + number(X), on_mouse);
    }
    void Form_KeyDown(Integer KeyCode, Integer) override { handle("key " + std::to_string(KeyCode), on_key); }

private:
    static std::string number(Single x) { return std::to_string(static_cast<int>(x)); }
    static runtime::Colour mark(std::size_t n) { return runtime::RGB(static_cast<int>(n) + 1, 100, 200); }

    void handle(const std::string& what, const std::function<void()>& then) {
        const std::size_t n = log.size();
        const bool saw = n > 0 && screen_.pixel(static_cast<int>(n) - 1, 0) == runtime::to_pixel(mark(n - 1));
        log.push_back({what, screen_.now() - k_start, saw});
        PSet(static_cast<Single>(n * 15), 0, mark(n));
        if (then) then();
    }

    screen::HeadlessScreen& screen_;
};

struct LoopOnScreen {
    LoopOnScreen() { screen.use_manual_clock(k_start); }
    int run() { return runtime::run(form, screen, typeface, errors); }

    screen::HeadlessScreen screen{64, 8};
    runtime::NoTypeface typeface;
    Recorder form{screen};
    std::ostringstream errors;
};

// Positions in twips, as the handlers see them; the screen speaks pixels.
screen::InputEvent move(float x) { return {InputKind::MouseMove, 0, 0, x / runtime::k_twips_per_pixel, 0}; }
screen::InputEvent down(float x) { return {InputKind::MouseDown, 1, 0, x / runtime::k_twips_per_pixel, 0}; }
screen::InputEvent key(std::int16_t code) { return {InputKind::KeyDown, 0, 0, 0, 0, code}; }

TEST(EventLoop, InputComesBeforeDueTimersAndEveryHandlerIsFollowedByAPaint) {
    LoopOnScreen l;
    l.screen.queue(move(15));
    l.screen.queue(key(65));
    bool shown_at_load = true, ran_after_quit = false;
    l.form.on_load = [&] { shown_at_load = l.screen.shown(); };
    int timers = 0;
    l.form.on_timer = [&] {
        ++timers;
        if (timers == 1) {
            // Input arrives during a handler that runs three periods long: by its end the timer is due again.
            l.screen.queue(move(30));
            l.screen.queue(down(45));
            l.screen.use_manual_clock(l.screen.now() + 3 * k_tick);
        }
        if (timers == 3) {
            l.screen.queue(key(112));
            runtime::quit();
            ran_after_quit = true;
        }
    };

    EXPECT_EQ(l.run(), 0);
    const std::vector<Entry> expected = {
        {"load", 0ns, false},
        {"move 15", 0ns, true},  // Load was painted before any event
        {"key 65", 0ns, false},  // the pending input is handled whole before one paint
        {"timer", k_tick, true},
        {"move 30", 4 * k_tick, true},  // the input that came during the timer, before the timer due since 2 ticks
        {"down 1 45", 4 * k_tick, false},
        {"timer", 4 * k_tick, true},  // once for the slots at 2, 3 and 4 ticks: no burst
        {"timer", 5 * k_tick, true},  // quits
    };
    EXPECT_EQ(l.form.log, expected);
    EXPECT_FALSE(shown_at_load) << "Load runs before the window is shown";
    EXPECT_TRUE(l.screen.shown());
    EXPECT_FALSE(ran_after_quit);
    EXPECT_EQ(l.errors.str(), "");
    EXPECT_TRUE(l.screen.errors_shown().empty());
}

TEST(EventLoop, QuitEndsTheRunAtOnceFromAnyHandler) {
    const struct {
        const char* where;
        std::size_t handled;  // log entries, the quitting handler's included
    } cases[] = {{"load", 1}, {"key", 3}, {"timer", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        LoopOnScreen l;
        const std::string where = c.where;
        const auto quit_here = [&](const char* here) {
            return [&, here] {
                if (where != here) return;
                l.screen.queue(key(112));  // input that is already waiting when the handler quits
                runtime::quit();
            };
        };
        l.form.on_load = quit_here("load");
        l.form.on_key = quit_here("key");
        l.form.on_timer = quit_here("timer");
        l.screen.queue(move(15));
        l.screen.queue(key(112));

        EXPECT_EQ(l.run(), 0);
        EXPECT_EQ(l.form.log.size(), c.handled);
        EXPECT_EQ(l.form.log.back().what.substr(0, 3), std::string(c.where).substr(0, 3));
        EXPECT_EQ(l.errors.str(), "");
    }
}

TEST(EventLoop, ARuntimeErrorEndsTheRunWithStatusOneAndOneReport) {
    const struct {
        const char* where;
        std::function<void()> fault;
        const char* report;
    } cases[] = {
        {"load",
         [] {
             runtime::CheckedArray<int, 0, 100> stars;
             stars(101) = 1;
         },
         "korvane: runtime error 9: Subscript out of range"},
        {"down", [] { runtime::CInt(40000.0); }, "korvane: runtime error 6: Overflow"},
        {"timer",
         [] {
             runtime::ControlArray<runtime::PictureBox> ufo1;
             ufo1.create_first();
             ufo1.Load(1);
             ufo1.Load(1);
         },
         "korvane: runtime error 360: Object already loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        LoopOnScreen l;
        const std::string where = c.where;
        l.form.on_load = [&] {
            if (where == "load") c.fault();
        };
        l.form.on_mouse = [&] {
            if (where == "down" && l.form.log.back().what.starts_with("down")) c.fault();
        };
        int timers = 0;
        l.form.on_timer = [&] {
            if (where == "timer" && ++timers == 2) c.fault();
        };
        l.screen.queue(move(15));
        l.screen.queue(down(15));
        l.screen.queue(key(65));

        EXPECT_EQ(l.run(), 1);
        EXPECT_EQ(l.errors.str(), std::string(c.report) + "\n");
        EXPECT_EQ(l.screen.errors_shown(), std::vector<std::string>{c.report});
        EXPECT_EQ(l.form.log.back().what.substr(0, 3), where.substr(0, 3)) << "nothing is handled after the error";
    }
}

TEST(EventLoop, RunningOutOfMemoryEndsTheRunWithStatusOneAndOneLine) {
    for (const bool in_load : {true, false}) {
        SCOPED_TRACE(in_load ? "load" : "timer");
        LoopOnScreen l;
        (in_load ? l.form.on_load : l.form.on_timer) = [] { throw std::bad_alloc(); };

        EXPECT_EQ(l.run(), 1);
        EXPECT_EQ(l.errors.str(), "korvane: out of memory\n");
        EXPECT_TRUE(l.screen.errors_shown().empty()) << "a message box needs memory that is not there";
    }
}

// Any other failure of the library's kind says what it is, on one line, without a message box; what is not of
// that kind is left to the caller.
TEST(EventLoop, AnyOtherFailureEndsTheRunWithStatusOneAndTheLineThatSaysIt) {
    const struct {
        const char* name;
        std::function<void()> fault;
        const char* report;
    } cases[] = {
        {"logic", [] { throw std::length_error("vector::_M_fill_assign"); }, "korvane: vector::_M_fill_assign"},
        {"system",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopOnScreen l;
        l.form.on_timer = c.fault;
        EXPECT_EQ(l.run(), 1);
        const std::string expected =
            c.report ? c.report
                     : "korvane: thread: " + std::make_error_code(std::errc::resource_unavailable_try_again).message();
        EXPECT_EQ(l.errors.str(), expected + "\n");
        EXPECT_TRUE(l.screen.errors_shown().empty());
    }
    LoopOnScreen l;
    l.form.on_timer = [] { throw 42; };
    EXPECT_THROW(l.run(), int);
}

TEST(EventLoop, TheRunEndsWhenTheScriptRunsOutOrTheWindowCloses) {
    const struct {
        const char* name;
        bool timer_enabled;
        std::vector<screen::InputEvent> script;
        std::vector<std::string> handled;
    } cases[] = {
        {"no timer, input runs out",
         false,
         {move(15), down(30), key(112)},
         {"load", "move 15", "down 1 30", "key 112"}},
        {"no input at all", false, {}, {"load"}},
        {"closed with the timer running", true, {move(15), {InputKind::Closed}, key(65)}, {"load", "move 15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopOnScreen l;
        l.form.Timer1.Enabled = c.timer_enabled;
        for (const auto& event : c.script) l.screen.queue(event);
        EXPECT_EQ(l.run(), 0);
        std::vector<std::string> handled;
        for (const auto& e : l.form.log) handled.push_back(e.what);
        EXPECT_EQ(handled, c.handled);
        EXPECT_TRUE(l.screen.shown());
        EXPECT_EQ(l.errors.str(), "");
    }
}

// While the window is unseen (a page behind another tab) the game's clock stands still: no timer fires, none is
// made up for the time away, and the next comes as long after being seen again as it was due after the hiding.
TEST(EventLoop, AHiddenWindowStopsTheTimersUntilItIsShownAgain) {
    LoopOnScreen l;
    constexpr auto away = 10s;
    int idles = 0;
    screen::Clock::duration hidden_at{}, shown_at{};
    l.form.on_timer = [&] {
        if (l.form.log.size() == 3) l.screen.queue({InputKind::Hidden});
        if (l.form.log.size() == 6) throw runtime::QuitRequest();
    };
    l.screen.on_idle = [&](screen::HeadlessScreen& screen) {
        // Waiting while hidden: the time away passes, and the window is seen again.
        if (l.form.log.size() != 3 || idles++ > 0) return;
        hidden_at = screen.now() - k_start;
        screen.use_manual_clock(screen.now() + away);
        shown_at = screen.now() - k_start;
        screen.queue({InputKind::Shown});
    };

    EXPECT_EQ(l.run(), 0);
    ASSERT_EQ(l.form.log.size(), 6u);
    EXPECT_EQ(shown_at - hidden_at, away) << "the loop did not wait while the window was hidden";
    std::vector<screen::Clock::duration> gaps;
    for (std::size_t i = 2; i < 6; ++i) gaps.push_back(l.form.log[i].at - l.form.log[i - 1].at);
    // load, timer, timer (hidden after it), then the time away, then a tick apart again.
    EXPECT_EQ(gaps[0], k_tick);
    EXPECT_EQ(gaps[1], k_tick + away);
    EXPECT_EQ(gaps[2], k_tick);
    EXPECT_EQ(gaps[3], k_tick);
}

// A screen that cannot be drawn into (a window without a surface) fails as its first frame is asked for: the run
// ends there with one line and status 1, never a whole game that nobody sees.
class UndrawableScreen final : public screen::Screen {
public:
    int left() const override { return inner.left(); }
    int top() const override { return inner.top(); }
    int width() const override { return inner.width(); }
    int height() const override { return inner.height(); }
    screen::Frame frame() override { throw std::runtime_error("cannot draw into the window: no surface"); }
    void present(std::span<const screen::Rect> rects) override { inner.present(rects); }
    void show() override { inner.show(); }
    std::optional<screen::InputEvent> wait_event(std::optional<screen::Clock::time_point> deadline) override {
        ++waits;
        return inner.wait_event(deadline);
    }
    std::optional<screen::InputEvent> poll_event() override { return inner.poll_event(); }
    screen::Clock::time_point now() const override { return inner.now(); }
    void show_error(const std::string& message) override { inner.show_error(message); }

    screen::HeadlessScreen inner{64, 8};
    int waits = 0;
};

TEST(EventLoop, AScreenThatCannotBeDrawnIntoEndsTheRunBeforeAnyInput) {
    UndrawableScreen screen;
    screen.inner.use_manual_clock(k_start);
    screen.inner.queue(move(15));
    runtime::NoTypeface typeface;
    Recorder form{screen.inner};
    std::ostringstream errors;

    EXPECT_EQ(runtime::run(form, screen, typeface, errors), 1);
    EXPECT_EQ(errors.str(), "korvane: cannot draw into the window: no surface\n");
    EXPECT_EQ(screen.waits, 0) << "input was waited for on a screen that shows nothing";
    EXPECT_EQ(form.log.size(), 1u) << "only Load ran";
}

}  // namespace
