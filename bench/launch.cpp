// Runs a windowed program on the current X display and reports what it cost.
//
//   korvane_bench_launch [--runs-to FILE] SECONDS PROGRAM [ARGS...]
//     Runs the program for SECONDS of wall time. A program that ends before the time is up (a game that was won
//     or lost) is started again, and all runs are counted together. Prints one line of key=value pairs:
//     mapped_ms (exec to the first run's window being mapped, or its ship shown: see child_window.h), cpu_s,
//     wall_s, cpu_per_s, peak_rss_kib (the largest of any run), median_rss_kib (the median of the resident size
//     sampled every 5 ms while a run is alive), runs. With --runs-to, each run also adds a line to FILE: its
//     process id, its CPU seconds and 1 where it ended by itself (0 where the time was up and it was ended).
//
//   korvane_bench_launch --launches N PROGRAM [ARGS...]
//     Starts the program N times, each until its window is mapped, and ends it there. Prints mapped_ms (the
//     median), mapped_min_ms, mapped_max_ms and launches.

#include "bench/child_window.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::drain;
using bench::median;
using bench::ms_since;
using bench::start;
using bench::wait_for_clear;
using bench::wait_for_shown;

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// The resident size of a running process in KiB, 0 when it cannot be read.
long resident_kib(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

int measure_launches(Display* display, int launches, char** argv) {
    std::vector<double> mapped;
    for (int i = 0; i < launches; ++i) {
        drain(display);
        if (!wait_for_clear(display, Clock::now() + std::chrono::seconds(10))) {
            std::fprintf(stderr, "korvane_bench_launch: the last run's picture never went\n");
            return 1;
        }
        const auto began = Clock::now();
        const pid_t child = start(argv);
        const bool shown = wait_for_shown(display, began + std::chrono::seconds(10));
        const double ms = ms_since(began);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!shown) {
            std::fprintf(stderr, "korvane_bench_launch: no window was mapped\n");
            return 1;
        }
        mapped.push_back(ms);
    }
    std::printf("mapped_ms=%.1f mapped_min_ms=%.1f mapped_max_ms=%.1f launches=%d\n", median(mapped),
                *std::min_element(mapped.begin(), mapped.end()), *std::max_element(mapped.begin(), mapped.end()),
                launches);
    return 0;
}

int measure_run(Display* display, double seconds, char** argv, FILE* runs_to) {
    const auto began = Clock::now();
    pid_t child = start(argv);
    if (!wait_for_shown(display, began + std::chrono::seconds(10))) {
        std::fprintf(stderr, "korvane_bench_launch: no window was mapped\n");
        kill(child, SIGKILL);
        return 1;
    }
    const double mapped_ms = ms_since(began);

    double cpu = 0;
    long peak_rss = 0;
    std::vector<double> rss_samples;
    int runs = 1;
    const auto end = began + std::chrono::duration<double>(seconds);
    // A run has ended, by itself or ended by us: its CPU and peak count, and it is noted in runs_to.
    auto finished = [&](const rusage& usage, bool by_itself) {
        const double run_cpu = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
        cpu += run_cpu;
        peak_rss = std::max(peak_rss, usage.ru_maxrss);
        if (runs_to) std::fprintf(runs_to, "%d %.6f %d\n", static_cast<int>(child), run_cpu, by_itself ? 1 : 0);
    };
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            finished(usage, true);
            if (Clock::now() >= end) break;
            child = start(argv);
            ++runs;
            continue;
        }
        if (Clock::now() >= end) {
            kill(child, SIGTERM);
            wait4(child, &status, 0, &usage);
            finished(usage, false);
            break;
        }
        if (const long kib = resident_kib(child); kib > 0) rss_samples.push_back(static_cast<double>(kib));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("mapped_ms=%.1f cpu_s=%.3f wall_s=%.3f cpu_per_s=%.4f peak_rss_kib=%ld median_rss_kib=%.0f runs=%d\n",
                mapped_ms, cpu, wall, cpu / wall, peak_rss, median(rss_samples), runs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    FILE* runs_to = nullptr;
    if (argc >= 3 && std::strcmp(argv[1], "--runs-to") == 0) {
        runs_to = std::fopen(argv[2], "a");
        if (!runs_to) {
            std::fprintf(stderr, "korvane_bench_launch: cannot write to %s\n", argv[2]);
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    const bool launches_only = argc >= 2 && std::strcmp(argv[1], "--launches") == 0;
    if (argc < 3 || (launches_only && argc < 4)) {
        std::fprintf(stderr,
                     "usage: korvane_bench_launch [--runs-to FILE] SECONDS PROGRAM [ARGS...]\n"
                     "       korvane_bench_launch --launches N PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "korvane_bench_launch: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const int status = launches_only ? measure_launches(display, std::max(1, std::atoi(argv[2])), argv + 3)
                                     : measure_run(display, std::atof(argv[1]), argv + 2, runs_to);
    XCloseDisplay(display);
    if (runs_to) std::fclose(runs_to);
    return status;
}
