// Input latency as a player sees it: from an input event the X server is given (XTest) to the pixels it causes
// being on the X server's screen, read back with XGetImage as fast as the server answers.
//
//   korvane_bench_latency [--samples N] PROGRAM [ARGS...]
//
// The program's window covers the screen; the ship is 70 x 55 pixels with its top 167 pixels above the screen's
// bottom, centred on the pointer, and a shot is a green column rising from it (Korvane, and bare_sdl --follow,
// which draws the same at once). Each sample alternates between a column a quarter and three quarters across:
//
//   move   the pointer jumps to the other column; until at least 1000 more pixels of the ship's box there are
//          lit than before the jump
//   click  a button press and release at a random moment of the game's tick; until a green pixel shows in the
//          pointer's column above the ship
//
// A program that ends (a game won or lost) is started again; a sample that sees nothing within half a second
// (the end's message is up, an alien sits in the box) is dropped and counted as missed. Prints one line:
// move_median_ms, move_p95_ms, click_median_ms, click_p95_ms, samples (of each), missed, runs.

#include "bench/child_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using bench::Clock;

using bench::k_lit_for_ship;
using bench::k_ship_height;
using bench::k_ship_rise;
constexpr int k_ship_width = 70;
constexpr unsigned long k_shot_green = 0x00ff00;
constexpr int k_shot_watch = 400;  // rows above the ship: a shot rises 150 in a tick
constexpr auto k_sample_deadline = std::chrono::milliseconds(500);
constexpr auto k_tick = std::chrono::microseconds(54925);  // the game's timer period

class ScreenPixels {
public:
    explicit ScreenPixels(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        width_ = DisplayWidth(display, DefaultScreen(display));
        height_ = DisplayHeight(display, DefaultScreen(display));
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels of the box that are not black, or only those of the shot's green.
    int count(int x, int y, int w, int h, bool green_only) const {
        x = std::max(x, 0);
        w = std::min(w, width_ - x);
        if (w <= 0 || h <= 0) return 0;
        XImage* image =
            XGetImage(display_, root_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image) return 0;
        int n = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const unsigned long pixel = XGetPixel(image, i, j) & 0xffffff;
                n += green_only ? pixel == k_shot_green : pixel != 0;
            }
        XDestroyImage(image);
        return n;
    }
    int ship_pixels(int centre) const {
        return count(centre - k_ship_width / 2, height_ - k_ship_rise, k_ship_width, k_ship_height, false);
    }
    // The column above the ship, as high as a shot rises in its first tick and more.
    int shot_pixels(int column) const {
        const int top = std::max(0, height_ - k_ship_rise - k_shot_watch);
        return count(column, top, 1, height_ - k_ship_rise - top, true);
    }

private:
    Display* display_;
    Window root_;
    int width_ = 0, height_ = 0;
};

// Milliseconds from `began` until `seen` holds, polled back to back; negative at the deadline.
template <typename Seen>
double until(Clock::time_point began, Seen&& seen) {
    while (Clock::now() - began < k_sample_deadline)
        if (seen()) return bench::ms_since(began);
    return -1;
}

double percentile_95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

class Program {
public:
    Program(Display* display, char** argv) : display_(display), argv_(argv) {}
    ~Program() { stop(); }

    // Starts the program unless it is running; false when its window never appears.
    bool ensure_running() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        bench::drain(display_);
        if (!bench::wait_for_clear(display_, Clock::now() + std::chrono::seconds(10))) return false;
        pid_ = bench::start(argv_);
        ++runs_;
        if (!bench::wait_for_shown(display_, Clock::now() + std::chrono::seconds(10))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its first frame
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int runs() const { return runs_; }

private:
    Display* display_;
    char** argv_;
    pid_t pid_ = -1;
    int runs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int samples = 200;
    if (argc >= 3 && std::strcmp(argv[1], "--samples") == 0) {
        samples = std::max(1, std::atoi(argv[2]));
        argc -= 2, argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane_bench_latency [--samples N] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "korvane_bench_latency: no display with the XTest extension\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const ScreenPixels screen(display);
    const int columns[] = {screen.width() / 4, screen.width() * 3 / 4};
    const int pointer_row = screen.height() / 2;

    Program program(display, argv + 1);
    std::vector<double> moves, clicks;
    int missed = 0, side = 0;
    std::mt19937 random(17);
    std::uniform_int_distribution<long> phase(0, std::chrono::duration_cast<std::chrono::microseconds>(k_tick).count());
    while (moves.size() < static_cast<std::size_t>(samples) || clicks.size() < static_cast<std::size_t>(samples)) {
        if (missed > 20 * samples) break;  // nothing is being drawn where it should be
        if (!program.ensure_running()) {
            std::fprintf(stderr, "korvane_bench_latency: no window was mapped\n");
            return 1;
        }
        side = 1 - side;
        const int column = columns[side];

        const int before = screen.ship_pixels(column);
        auto began = Clock::now();
        XTestFakeMotionEvent(display, -1, column, pointer_row, CurrentTime);
        XFlush(display);
        const double moved = until(began, [&] { return screen.ship_pixels(column) >= before + k_lit_for_ship; });
        if (moved < 0) {
            ++missed;
            continue;
        }
        if (moves.size() < static_cast<std::size_t>(samples)) moves.push_back(moved);

        if (clicks.size() >= static_cast<std::size_t>(samples)) continue;
        if (until(Clock::now(), [&] { return screen.shot_pixels(column) == 0; }) < 0) {
            ++missed;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        began = Clock::now();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const double shot = until(began, [&] { return screen.shot_pixels(column) > 0; });
        if (shot < 0) {
            ++missed;
            continue;
        }
        clicks.push_back(shot);
    }
    const int runs = program.runs();
    program.stop();
    XCloseDisplay(display);
    std::printf(
        "move_median_ms=%.3f move_p95_ms=%.3f click_median_ms=%.3f click_p95_ms=%.3f samples=%zu missed=%d "
        "runs=%d\n",
        bench::median(moves), percentile_95(moves), bench::median(clicks), percentile_95(clicks),
        std::min(moves.size(), clicks.size()), missed, runs);
    return moves.size() < static_cast<std::size_t>(samples) || clicks.size() < static_cast<std::size_t>(samples);
}
