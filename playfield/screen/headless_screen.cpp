/*
 * Acts as a screen without a window: presents are only counted and their rectangles kept, and
 * input comes from a queue.
 */
#include "headless_screen.h"

#include <thread>

namespace screen {

HeadlessScreen::HeadlessScreen(int width, int height, int left, int top)
    : width_(width), height_(height), left_(left), top_(top),
      pixels_(static_cast<std::size_t>(width) * height, 0u) {}

void HeadlessScreen::present(std::span<const Rect> rects) {
    ++presents_;
    last_presented_.assign(rects.begin(), rects.end());
}

std::optional<InputEvent> HeadlessScreen::poll_event() {
    if (queue_.empty()) return std::nullopt;
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

std::optional<InputEvent> HeadlessScreen::wait_event(std::optional<Clock::time_point> deadline) {
    // The callback may queue events, so the queue is read after it.
    if (queue_.empty() && on_idle) on_idle(*this);
    if (auto event = poll_event()) return event;
    // Without a deadline an empty queue would mean waiting for ever, so the caller gets Closed.
    if (!deadline) return InputEvent{InputKind::Closed};
    if (manual_) {
        // The manual clock jumps to the deadline without sleeping, and never goes back.
        if (*deadline > manual_now_) manual_now_ = *deadline;
    } else {
        std::this_thread::sleep_until(*deadline);
    }
    return std::nullopt;
}

Clock::time_point HeadlessScreen::now() const { return manual_ ? manual_now_ : Clock::now(); }

}  // namespace screen
