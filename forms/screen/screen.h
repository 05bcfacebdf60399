#pragma once
// The one small interface between the runtime and a screen: a composed image to write, changed rectangles to
// present, and input events to wait for. Two backends implement it: headless (tests, benchmarks) and SDL.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace screen {

using Clock = std::chrono::steady_clock;

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The part of a that lies within b; empty (0 wide or high) when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The composed image the screen shows, 0x00RRGGBB pixels; pitch counts pixels, not bytes.
struct Frame {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

// A pointer image: which pixels are opaque (and so drawn black) and where its hot spot is.
struct PointerImage {
    int width = 0;
    int height = 0;
    std::vector<bool> opaque;  // width * height, row-major
    int hot_x = 0;
    int hot_y = 0;

    bool is_opaque(int x, int y) const { return opaque[static_cast<std::size_t>(y) * width + x]; }
};

enum class InputKind {
    MouseMove,
    MouseDown,
    KeyDown,
    Exposed,  // the screen lost what it showed: `area` of the frame, or the whole frame where it is empty, must be
              // presented again
    Closed,   // the window was closed from outside, or a headless script has run out
    Hidden,   // where the program pauses while unseen (a page behind another tab): it is no longer seen
    Shown,    // and is seen again
};

// Input as plain data: positions in pixels from the screen's top-left, buttons and shift state as the form's
// events number them (left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4), keys as Windows virtual-key codes
// (F1 = 112).
struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
    std::int16_t key_code = 0;
    Rect area{};
};

class Screen {
public:
    virtual ~Screen() = default;

    // The window's place on the display and its size, in pixels.
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // The image the runtime composes into. It keeps what was written to it from one present to the next (the
    // runtime compares a new frame's pixels with it to present only those that changed); a screen that loses it
    // (a new surface after a size change) sends an exposure of the whole frame.
    virtual Frame frame() = 0;
    // Pushes these rectangles of the frame to the display.
    virtual void present(std::span<const Rect> rects) = 0;
    // Shows the window; called once, after the form's Load.
    virtual void show() = 0;

    // Waits, without spinning, for the next input event or the deadline, whichever comes first; nullopt at the
    // deadline. With no deadline it waits for input alone.
    virtual std::optional<InputEvent> wait_event(std::optional<Clock::time_point> deadline) = 0;
    // The next pending input event, without waiting.
    virtual std::optional<InputEvent> poll_event() = 0;
    virtual Clock::time_point now() const { return Clock::now(); }

    // Tells the user of a fatal error where the screen can (a message box); the default does nothing.
    virtual void show_error(const std::string& /*message*/) {}

    // Whether the screen shows every pixel as `pixel` (0x00RRGGBB) until a present brings it something else, so
    // that a first frame of that colour need present only what differs from it; the default is no.
    virtual bool shows_until_drawn(std::uint32_t /*pixel*/) const { return false; }
};

}  // namespace screen
