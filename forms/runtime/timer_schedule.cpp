/*
 * Places each timer's events on a fixed grid, start plus phase plus whole periods, so late
 * handling does not make them drift. next_deadline() and take_due() both arm the slots first,
 * which is how a change to Enabled is noticed.
 */
#include "forms/runtime/timer_schedule.h"

#include <algorithm>

namespace runtime {

Clock::duration TimerSchedule::period_of(const Timer& timer) {
    const auto asked =
        std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(std::max<Long>(timer.Interval, 1)));
    // Rounds up to whole ticks: 100 ms becomes two, about 109.85 ms.
    const auto ticks = std::max<Clock::rep>(1, (asked.count() + k_timer_tick.count() - 1) / k_timer_tick.count());
    return std::chrono::duration_cast<Clock::duration>(k_timer_tick * ticks);
}

TimerSchedule::TimerSchedule(const std::vector<Timer*>& timers, Clock::time_point start) : start_(start) {
    for (Timer* timer : timers) slots_.push_back({timer, period_of(*timer), Clock::duration::zero()});
    // Stagger the timers that share a period evenly across it, in declaration order.
    for (auto& slot : slots_) {
        // Needs every slot's period, hence the second pass. Two peers have ranks 0 and 1, so
        // phases of 0 and half a period.
        const auto peers =
            std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.period == slot.period; });
        const auto rank = std::count_if(slots_.begin(), slots_.begin() + (&slot - slots_.data()),
                                        [&](const Slot& s) { return s.period == slot.period; });
        slot.phase = slot.period * rank / peers;
    }
}

Clock::time_point TimerSchedule::first_slot_after(const Slot& slot, Clock::time_point now) const {
    const Clock::time_point first = start_ + slot.phase;
    if (now < first) return first;
    // Strictly after now: with a period of 55, 110 past the first slot gives 110 / 55 + 1 = 3, so
    // 165.
    const auto periods = (now - first) / slot.period + 1;
    return first + slot.period * periods;
}

void TimerSchedule::arm(Clock::time_point now) {
    for (auto& slot : slots_) {
        if (!slot.timer->Enabled) {
            // Forgetting the deadline makes a timer enabled again wait for a fresh slot.
            slot.armed = false;
        } else if (!slot.armed) {
            slot.armed = true;
            slot.deadline = first_slot_after(slot, now);
        }
    }
}

std::optional<Clock::time_point> TimerSchedule::next_deadline(Clock::time_point now) {
    arm(now);
    std::optional<Clock::time_point> earliest;
    for (const auto& slot : slots_)
        if (slot.armed && (!earliest || slot.deadline < *earliest)) earliest = slot.deadline;
    return earliest;
}

void TimerSchedule::postpone(Clock::duration away) {
    start_ += away;
    for (auto& slot : slots_) slot.deadline += away;
}

Timer* TimerSchedule::take_due(Clock::time_point now) {
    arm(now);
    Slot* due = nullptr;
    // On equal deadlines the strict comparison keeps the timer declared first.
    for (auto& slot : slots_)
        if (slot.armed && slot.deadline <= now && (!due || slot.deadline < due->deadline)) due = &slot;
    if (!due) return nullptr;
    due->deadline = first_slot_after(*due, now);
    return due->timer;
}

}  // namespace runtime
