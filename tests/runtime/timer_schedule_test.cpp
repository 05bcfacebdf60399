// When the timers fire, on made-up time points: the PC timer tick for a short Interval, two timers of one
// period half a period apart, new deadlines on each timer's own grid, and no burst after a late loop.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "forms/runtime/timer_schedule.h"

namespace {

using namespace std::chrono_literals;
using runtime::Clock;
using runtime::Timer;
using runtime::TimerSchedule;

const Clock::time_point k_start = Clock::time_point{} + 1000h;
constexpr auto k_tick = runtime::k_timer_tick;

Timer timer(bool enabled, runtime::Long interval = 1) {
    Timer t;
    t.Enabled = enabled;
    t.Interval = interval;
    return t;
}

TEST(TimerSchedule, AShortIntervalGetsThePcTimerTick) {
    // 65536 / 1193182 s, to the nanosecond.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::nanoseconds>(k_tick).count(), 54925401);
    for (runtime::Long interval : {1, 10, 54}) {
        EXPECT_EQ(TimerSchedule::period_of(timer(true, interval)), k_tick) << interval;
    }
    // A long interval is kept, to within one tick.
    const auto second = TimerSchedule::period_of(timer(true, 1000));
    EXPECT_GE(second, 1000ms);
    EXPECT_LT(second, 1000ms + k_tick);
}

// Follows the schedule from deadline to deadline and records which timer fired when.
struct Firing {
    const Timer* timer;
    Clock::duration at;  // since k_start
    friend bool operator==(const Firing&, const Firing&) = default;
};

std::vector<Firing> follow(TimerSchedule& schedule, int events) {
    std::vector<Firing> fired;
    for (int i = 0; i < events; ++i) {
        const auto deadline = schedule.next_deadline(k_start);
        if (!deadline) break;
        Timer* due = schedule.take_due(*deadline);
        if (!due) break;
        fired.push_back({due, *deadline - k_start});
        EXPECT_EQ(schedule.take_due(*deadline), nullptr) << "each timer fires once per deadline";
    }
    return fired;
}

TEST(TimerSchedule, TwoTimersOfOnePeriodAreStaggeredHalfAPeriod) {
    Timer timer1 = timer(true), timer3 = timer(true);
    TimerSchedule schedule({&timer1, &timer3}, k_start);
    const auto half = k_tick / 2;
    const std::vector<Firing> expected = {
        {&timer3, half},
        {&timer1, k_tick},
        {&timer3, k_tick + half},
        {&timer1, 2 * k_tick},
        {&timer3, 2 * k_tick + half},
    };
    EXPECT_EQ(follow(schedule, 5), expected);
}

TEST(TimerSchedule, ADisabledTimerRaisesNothing) {
    Timer timer1 = timer(false), timer3 = timer(false);
    TimerSchedule schedule({&timer1, &timer3}, k_start);
    EXPECT_EQ(schedule.next_deadline(k_start), std::nullopt);
    EXPECT_EQ(schedule.take_due(k_start + 1000h), nullptr);

    timer3.Enabled = true;
    for (const Firing& f : follow(schedule, 6)) EXPECT_EQ(f.timer, &timer3);
}

TEST(TimerSchedule, ATimerEnabledLaterGetsTheNextSlotOnItsGrid) {
    Timer timer1 = timer(true), timer3 = timer(false);
    TimerSchedule schedule({&timer1, &timer3}, k_start);
    ASSERT_EQ(schedule.next_deadline(k_start), k_start + k_tick);
    const auto now = k_start + 3 * k_tick + k_tick / 5;
    ASSERT_EQ(schedule.take_due(now), &timer1);

    timer3.Enabled = true;
    // Its grid is the half-period one, not a period counted from the moment it was enabled.
    EXPECT_EQ(schedule.next_deadline(now), k_start + 3 * k_tick + k_tick / 2);
    EXPECT_EQ(schedule.take_due(k_start + 3 * k_tick + k_tick / 2), &timer3);
    EXPECT_EQ(schedule.next_deadline(now), k_start + 4 * k_tick);

    // Disabled and enabled again: the stale deadline is forgotten; the next slot after now counts.
    timer3.Enabled = false;
    EXPECT_EQ(schedule.next_deadline(k_start + 4 * k_tick), k_start + 4 * k_tick);
    EXPECT_EQ(schedule.take_due(k_start + 4 * k_tick), &timer1);
    timer3.Enabled = true;
    EXPECT_EQ(schedule.take_due(k_start + 9 * k_tick), &timer1);
    EXPECT_EQ(schedule.next_deadline(k_start + 9 * k_tick), k_start + 9 * k_tick + k_tick / 2);
}

TEST(TimerSchedule, ALateLoopSkipsTheMissedSlots) {
    Timer timer1 = timer(true);
    TimerSchedule schedule({&timer1}, k_start);
    ASSERT_EQ(schedule.next_deadline(k_start), k_start + k_tick);
    const auto late = k_start + 5 * k_tick + k_tick / 2;
    EXPECT_EQ(schedule.take_due(late), &timer1);
    EXPECT_EQ(schedule.take_due(late), nullptr) << "the four missed events are not made up";
    EXPECT_EQ(schedule.next_deadline(late), k_start + 6 * k_tick) << "the grid stays where it was";
    EXPECT_EQ(schedule.take_due(k_start + 6 * k_tick - 1ns), nullptr);
    EXPECT_EQ(schedule.take_due(k_start + 6 * k_tick), &timer1);
}

}  // namespace
