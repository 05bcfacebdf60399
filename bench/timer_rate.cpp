// How well the real event loop keeps the PC timer's pace: runs `sky` with the real clock for a number of seconds
// (20 unless given) and reports each timer's events per second against 65536 / 1193182 s, and how late the events
// came after their deadlines. Headless unless --sdl is given; --sdl runs it in the real window on the display, where
// the wait for the next deadline is SDL's.
//
//   korvane_bench_timer_rate [seconds] [--sdl]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/errors.h"
#include "forms/runtime/event_loop.h"
#include "forms/runtime/timer_schedule.h"
#include "forms/screen/headless_screen.h"
#include "forms/screen/sdl/sdl_screen.h"
#include "game/pictures.h"
#include "game/sky.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes everything to the screen it watches, and notes the loop's first look at the clock after the window is
// shown: the time the timer schedule starts from, and so the origin of every timer's grid of deadlines.
class WatchedScreen final : public screen::Screen {
public:
    explicit WatchedScreen(screen::Screen& watched) : watched_(watched) {}

    int left() const override { return watched_.left(); }
    int top() const override { return watched_.top(); }
    int width() const override { return watched_.width(); }
    int height() const override { return watched_.height(); }
    screen::Frame frame() override { return watched_.frame(); }
    void present(std::span<const screen::Rect> rects) override { watched_.present(rects); }
    void show() override {
        watched_.show();
        shown_ = true;
    }
    std::optional<screen::InputEvent> wait_event(std::optional<Clock::time_point> deadline) override {
        return watched_.wait_event(deadline);
    }
    std::optional<screen::InputEvent> poll_event() override { return watched_.poll_event(); }
    Clock::time_point now() const override {
        const Clock::time_point t = watched_.now();
        if (shown_ && !start_) start_ = t;
        return t;
    }
    void show_error(const std::string& message) override { watched_.show_error(message); }

    std::optional<Clock::time_point> start() const { return start_; }

private:
    screen::Screen& watched_;
    bool shown_ = false;
    mutable std::optional<Clock::time_point> start_;
};

struct Report {
    double per_second = 0;
    double median_late_ms = 0;
    double worst_late_ms = 0;
};

// Lateness of each event after the slot it was due in; the slots of a timer lie on a grid from the start.
Report report(const std::vector<Clock::time_point>& times, Clock::time_point start, Clock::duration phase,
              double seconds) {
    Report r;
    r.per_second = static_cast<double>(times.size()) / seconds;
    std::vector<double> late;
    const auto period = std::chrono::duration_cast<Clock::duration>(runtime::k_timer_tick);
    for (const auto& t : times) {
        const auto since = (t - start - phase) % period;
        late.push_back(std::chrono::duration<double, std::milli>(since).count());
    }
    if (late.empty()) return r;
    std::sort(late.begin(), late.end());
    r.median_late_ms = late[late.size() / 2];
    r.worst_late_ms = late.back();
    return r;
}

void print(const char* name, const Report& r, double expected) {
    std::printf("%-20s %.4f events/s (%+.3f %%), late median %.3f ms, worst %.3f ms\n", name, r.per_second,
                100.0 * (r.per_second / expected - 1.0), r.median_late_ms, r.worst_late_ms);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20.0;
    bool on_sdl = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sdl") == 0) on_sdl = true;
        else seconds = std::atof(argv[i]);
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: korvane_bench_timer_rate [seconds] [--sdl]\n");
        return 2;
    }

    std::unique_ptr<screen::Screen> real;
    if (on_sdl) {
        std::string error;
        real = screen::open_sdl_screen({"Korvane timer rate", &game::pointer_image_32()}, error);
        if (!real) {
            std::fprintf(stderr, "korvane_bench_timer_rate: %s\n", error.c_str());
            return 1;
        }
    } else {
        real = std::make_unique<screen::HeadlessScreen>(1920, 1080);
    }
    WatchedScreen screen(*real);
    runtime::NoTypeface typeface;
    game::Sky sky;
    sky.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
    sky.pause = [](runtime::Long) {};

    std::vector<Clock::time_point> tick_times, frame_times;
    tick_times.reserve(4096);
    frame_times.reserve(4096);
    const auto run_for = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    sky.Timer1.on_timer = [&] {
        const Clock::time_point t = Clock::now();
        if (screen.start() && t - *screen.start() >= run_for) runtime::quit();
        tick_times.push_back(t);
        // The ship stands far off to the side whatever the pointer does, so the game runs on: no alien reaches
        // its corner and no mothership passes over it.
        sky.player.Left = -1.0e6f;
        sky.Timer1_Timer();
    };
    sky.Timer3.on_timer = [&] {
        const Clock::time_point t = Clock::now();
        if (t - *screen.start() < run_for) frame_times.push_back(t);
        sky.Timer3_Timer();
    };
    const int status = runtime::run(sky, screen, typeface);
    if (status != 0 || !screen.start()) return 1;

    const double expected = 1193182.0 / 65536.0;
    const auto half = std::chrono::duration_cast<Clock::duration>(runtime::k_timer_tick) / 2;
    std::printf("%s screen, %.0f s\n", on_sdl ? "SDL" : "headless", seconds);
    std::printf("expected rate        %.4f events/s\n", expected);
    print("Timer1", report(tick_times, *screen.start(), Clock::duration::zero(), seconds), expected);
    print("Timer3", report(frame_times, *screen.start(), half, seconds), expected);
    return 0;
}
