#pragma once
// A screen without a display: the composed image lives in memory, where tests and benchmarks read it pixel by
// pixel, and input comes from a queue that the test fills.

#include <deque>
#include <functional>
#include <vector>

#include "forms/screen/screen.h"

namespace screen {

class HeadlessScreen final : public Screen {
public:
    // A screen of width x height pixels at (left, top) of the display.
    HeadlessScreen(int width, int height, int left = 0, int top = 0);

    int left() const override { return left_; }
    int top() const override { return top_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    Frame frame() override { return {pixels_.data(), width_, height_, width_}; }
    void present(std::span<const Rect> rects) override;
    void show() override { shown_ = true; }

    // Queued input comes first. With the queue empty: a deadline is waited for (really, or on the test's clock
    // when one is set); without one the script has run out and the window counts as closed.
    std::optional<InputEvent> wait_event(std::optional<Clock::time_point> deadline) override;
    std::optional<InputEvent> poll_event() override;
    Clock::time_point now() const override;

    void show_error(const std::string& message) override { errors_shown_.push_back(message); }

    // --- for tests ---
    void queue(const InputEvent& event) { queue_.push_back(event); }
    // A clock the test controls: waiting jumps it to the deadline at once.
    void use_manual_clock(Clock::time_point start) {
        manual_ = true;
        manual_now_ = start;
    }
    // Called each time the screen would wait with nothing queued; it may queue input or throw to stop a loop.
    std::function<void(HeadlessScreen&)> on_idle;

    // The composed image at (x, y), 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // From now on keeps what a display would show: the frame as it stands, then each presented rectangle of the
    // frame as it was when presented; and counts the pixels presented and those among them that changed what it
    // showed.
    void keep_display() { display_ = pixels_; }
    std::uint32_t displayed(int x, int y) const { return display_[static_cast<std::size_t>(y) * width_ + x]; }
    std::uint64_t pixels_presented() const { return pixels_presented_; }
    std::uint64_t pixels_changed() const { return pixels_changed_; }
    bool shown() const { return shown_; }
    std::size_t presents() const { return presents_; }
    const std::vector<Rect>& last_presented() const { return last_presented_; }
    const std::vector<std::string>& errors_shown() const { return errors_shown_; }

private:
    int width_, height_, left_, top_;
    std::vector<std::uint32_t> pixels_;
    std::deque<InputEvent> queue_;
    bool shown_ = false;
    bool manual_ = false;
    Clock::time_point manual_now_{};
    std::size_t presents_ = 0;
    std::vector<Rect> last_presented_;
    std::vector<std::uint32_t> display_;
    std::uint64_t pixels_presented_ = 0;
    std::uint64_t pixels_changed_ = 0;
    std::vector<std::string> errors_shown_;
};

}  // namespace screen
