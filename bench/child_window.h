#pragma once
// What the whole-process benchmarks share: starting a windowed program on the X display and waiting for its
// window, and the medians they report.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline pid_t start(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("exec");
        _exit(127);
    }
    return pid;
}

// Waits for a top-level window to be mapped (the display must select SubstructureNotify on the root); false at
// the deadline.
inline bool wait_for_map(Display* display, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Where a nested compositor draws the program (bench/wayland.sh), its one window on this X server stays mapped
// from run to run: with KORVANE_BENCH_SHOWN=picture in the environment a run counts as shown once its ship is on
// the screen, the rows where the ship stands holding at least `k_lit_for_ship` lit pixels (a few stars light
// some dozens), and the screen counts as clear between runs once they hold none of the ship.
constexpr int k_ship_height = 55;
constexpr int k_ship_rise = 167;      // the ship's top, above the screen's bottom
constexpr int k_lit_for_ship = 1000;  // of the ship's 1752 lit pixels, well beyond a few stars

inline bool shown_by_picture() {
    const char* shown = std::getenv("KORVANE_BENCH_SHOWN");
    return shown && std::strcmp(shown, "picture") == 0;
}

// Lit pixels in the rows where the ship stands.
inline int lit_in_ship_rows(Display* display) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, height - k_ship_rise,
                              static_cast<unsigned>(width), k_ship_height, AllPlanes, ZPixmap);
    if (!image) return 0;
    int lit = 0;
    for (int y = 0; y < k_ship_height; ++y)
        for (int x = 0; x < width; ++x) lit += (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit;
}

inline bool wait_for_picture(Display* display, Clock::time_point deadline, bool ship) {
    while (Clock::now() < deadline) {
        if ((lit_in_ship_rows(display) >= k_lit_for_ship) == ship) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Waits for a run to be shown, by its window's MapNotify or by its picture; false at the deadline.
inline bool wait_for_shown(Display* display, Clock::time_point deadline) {
    return shown_by_picture() ? wait_for_picture(display, deadline, true) : wait_for_map(display, deadline);
}

// Before a run is started: where runs are told by their picture, waits until the last one's is gone.
inline bool wait_for_clear(Display* display, Clock::time_point deadline) {
    return !shown_by_picture() || wait_for_picture(display, deadline, false);
}

// Drops what earlier runs left queued (their windows' unmapping and destruction).
inline void drain(Display* display) {
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double ms_since(Clock::time_point began) {
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

}  // namespace bench
