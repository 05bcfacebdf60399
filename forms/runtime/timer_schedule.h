#pragma once
// When each of a form's timers is due. An Interval shorter than the PC timer tick gets the tick; timers with the
// same period are staggered evenly over it, so the second of two falls half a period after the first. Deadlines
// advance by whole periods from the start; a loop that falls behind skips the missed events.

#include <chrono>
#include <optional>
#include <vector>

#include "forms/runtime/controls.h"

namespace runtime {

using Clock = std::chrono::steady_clock;

// The PC timer tick, 65536 / 1193182 s: about 54.925 ms, 18.2065 events a second.
constexpr std::chrono::nanoseconds k_timer_tick{65536LL * 1'000'000'000 / 1193182};

class TimerSchedule {
public:
    // The timers in the order the form declares them; start is the time the first period begins.
    TimerSchedule(const std::vector<Timer*>& timers, Clock::time_point start);

    // The earliest deadline among the enabled timers, nullopt when none is enabled. A timer that has just been
    // enabled is given its next slot after now.
    std::optional<Clock::time_point> next_deadline(Clock::time_point now);

    // The enabled timer due soonest whose deadline has passed at now, its deadline moved to its next slot after
    // now; nullptr when none is due.
    Timer* take_due(Clock::time_point now);

    // Moves the start and every deadline on by `away`: the time the program was paused counts for no timer.
    void postpone(Clock::duration away);

    static Clock::duration period_of(const Timer& timer);

private:
    struct Slot {
        Timer* timer;
        Clock::duration period;
        Clock::duration phase;
        bool armed = false;
        Clock::time_point deadline{};
    };
    Clock::time_point first_slot_after(const Slot& slot, Clock::time_point now) const;
    void arm(Clock::time_point now);

    Clock::time_point start_;
    std::vector<Slot> slots_;
};

}  // namespace runtime
