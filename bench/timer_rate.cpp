// How well the real event loop keeps the PC timer's pace: runs `sky` on a headless screen with the real clock for
// a number of seconds (20 unless given) and reports each timer's events per second against 65536 / 1193182 s,
// and how late the events came after their deadlines.
//
//   korvane_bench_timer_rate [seconds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/sky.h"
#include "playfield/runtime/errors.h"
#include "playfield/runtime/event_loop.h"
#include "playfield/runtime/timer_schedule.h"
#include "playfield/screen/headless_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    screen::HeadlessScreen screen(1920, 1080);
    runtime::NoTypeface typeface;
    game::Sky sky;
    sky.play_sound = [](const char*, std::uint32_t) { return runtime::Long{0}; };
    sky.pause = [](runtime::Long) {};

    std::vector<Clock::time_point> tick_times, frame_times;
    tick_times.reserve(4096);
    frame_times.reserve(4096);
    Clock::time_point start{};
    sky.Timer1.on_timer = [&] {
        tick_times.push_back(Clock::now());
        sky.Timer1_Timer();
    };
    sky.Timer3.on_timer = [&] {
        frame_times.push_back(Clock::now());
        sky.Timer3_Timer();
    };
    bool placed = false;
    screen.on_idle = [&](screen::HeadlessScreen&) {
        if (!placed) {
            // The loop's timer grid starts as it begins to wait; the ship stands aside so the game runs on.
            start = Clock::now();
            sky.player.Left = -1.0e6f;
            placed = true;
        }
        if (Clock::now() - start >= std::chrono::duration<double>(seconds)) throw runtime::QuitRequest{};
    };
    runtime::run(sky, screen, typeface, std::cerr);

    const double expected = 1193182.0 / 65536.0;
    const auto half = std::chrono::duration_cast<Clock::duration>(runtime::k_timer_tick) / 2;
    const Report ticks = report(tick_times, start, Clock::duration::zero(), seconds);
    const Report frames = report(frame_times, start, half, seconds);
    std::printf("expected rate        %.4f events/s\n", expected);
    std::printf("Timer1               %.4f events/s (%+.3f %%), late median %.3f ms, worst %.3f ms\n", ticks.per_second,
                100.0 * (ticks.per_second / expected - 1.0), ticks.median_late_ms, ticks.worst_late_ms);
    std::printf("Timer3               %.4f events/s (%+.3f %%), late median %.3f ms, worst %.3f ms\n", frames.per_second,
                100.0 * (frames.per_second / expected - 1.0), frames.median_late_ms, frames.worst_late_ms);
    return 0;
}
