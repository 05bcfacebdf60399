/*
 * Keeps the composed frame and, once keep_display() has been called, a second image that only
 * present() updates, so a change left unpresented shows as a difference between them.
 */
#include "forms/screen/headless_screen.h"

#include <thread>

namespace screen {

HeadlessScreen::HeadlessScreen(int width, int height, int left, int top)
    : width_(width), height_(height), left_(left), top_(top), pixels_(static_cast<std::size_t>(width) * height, 0u) {}

void HeadlessScreen::present(std::span<const Rect> rects) {
    ++presents_;
    last_presented_.assign(rects.begin(), rects.end());
    // Without a kept display the call and its rectangles are still recorded, but no pixels are
    // counted.
    if (display_.empty()) return;
    for (const Rect& rect : rects) {
        // Clipping keeps the indices inside the image. A pixel in two overlapping rectangles
        // counts twice as presented but at most once as changed.
        const Rect part = intersect(rect, {0, 0, width_, height_});
        if (part.empty()) continue;
        pixels_presented_ += static_cast<std::uint64_t>(part.w) * part.h;
        for (int y = part.y; y < part.y + part.h; ++y) {
            for (int x = part.x; x < part.x + part.w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
                if (display_[at] == pixels_[at]) continue;
                display_[at] = pixels_[at];
                ++pixels_changed_;
            }
        }
    }
}

std::optional<InputEvent> HeadlessScreen::poll_event() {
    if (queue_.empty()) return std::nullopt;
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

std::optional<InputEvent> HeadlessScreen::wait_event(std::optional<Clock::time_point> deadline) {
    // Runs before the poll, so an event it queues is returned by this same call.
    if (queue_.empty() && on_idle) on_idle(*this);
    if (auto event = poll_event()) return event;
    if (!deadline) return InputEvent{InputKind::Closed};
    if (manual_) {
        // A deadline already past leaves the clock alone, so it never runs backwards.
        if (*deadline > manual_now_) manual_now_ = *deadline;
    } else {
        std::this_thread::sleep_until(*deadline);
    }
    return std::nullopt;
}

Clock::time_point HeadlessScreen::now() const { return manual_ ? manual_now_ : Clock::now(); }

}  // namespace screen
