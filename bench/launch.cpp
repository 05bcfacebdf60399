// Runs a windowed program on the current X display for a while and reports what it cost: the milliseconds from
// exec to its window being mapped, its CPU seconds per wall second and its peak resident memory. A program that
// ends before the time is up (a game that was won or lost) is started again, and all runs are counted together.
//
//   korvane_bench_launch SECONDS PROGRAM [ARGS...]
//
// Prints one line of key=value pairs: mapped_ms, cpu_s, wall_s, cpu_per_s, peak_rss_kib, runs.

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

pid_t start(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("exec");
        _exit(127);
    }
    return pid;
}

// Waits for a top-level window to be mapped; false at the deadline.
bool wait_for_map(Display* display, Clock::time_point deadline) {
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

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvane_bench_launch SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "korvane_bench_launch: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto began = Clock::now();
    pid_t child = start(argv + 2);
    if (!wait_for_map(display, began + std::chrono::seconds(10))) {
        std::fprintf(stderr, "korvane_bench_launch: no window was mapped\n");
        kill(child, SIGKILL);
        return 1;
    }
    const double mapped_ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();

    double cpu = 0;
    long peak_rss = 0;
    int runs = 1;
    const auto end = began + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            cpu += seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
            peak_rss = std::max(peak_rss, usage.ru_maxrss);
            if (Clock::now() >= end) break;
            child = start(argv + 2);
            ++runs;
            continue;
        }
        if (Clock::now() >= end) {
            kill(child, SIGTERM);
            wait4(child, &status, 0, &usage);
            cpu += seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
            peak_rss = std::max(peak_rss, usage.ru_maxrss);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("mapped_ms=%.1f cpu_s=%.3f wall_s=%.3f cpu_per_s=%.4f peak_rss_kib=%ld runs=%d\n", mapped_ms, cpu, wall,
                cpu / wall, peak_rss, runs);
    XCloseDisplay(display);
    return 0;
}
