// What a program pushes to its window and how much of it changes, for bench/play.sh and the end-to-end tests: a
// library preloaded into the program (LD_PRELOAD) that stands around SDL's window surface updates. Each update's
// rectangles count as pushed, clipped to the surface; a pushed pixel counts as changed where it differs from a
// shadow copy of what the window was given so far (black at first: the window's own background), which the
// update then brings up to date.
//
//   KORVANE_BENCH_PIXELS_DIR=DIR LD_PRELOAD=libkorvane_pushed_pixels.so PROGRAM
//
// Each process keeps its counts in DIR/pixels.PID, four 64-bit numbers in a file mapped shared, so that they stand
// whole however the process ends (a benchmark ends its programs with SIGTERM, which runs no exit handler): the
// pixels pushed, the pixels changed, the process's CPU time in nanoseconds when it first pushed (its start: all it
// did before it showed anything) and when its last push had returned (what comes after is its end). The shadow's
// comparison costs CPU of its own, within the play between those two times: measure the play's time and memory
// without the library.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Counts {
    std::uint64_t pushed = 0;
    std::uint64_t changed = 0;
    std::uint64_t cpu_ns_at_first_push = 0;
    std::uint64_t cpu_ns_after_last_push = 0;
};

Counts* counts() {
    static Counts* mapped = [] {
        static Counts unmapped;
        const char* dir = std::getenv("KORVANE_BENCH_PIXELS_DIR");
        if (!dir) return &unmapped;
        const std::string path = std::string(dir) + "/pixels." + std::to_string(getpid());
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, sizeof(Counts)) != 0) return &unmapped;
        void* at = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return at == MAP_FAILED ? &unmapped : static_cast<Counts*>(at);
    }();
    return mapped;
}

std::uint64_t cpu_ns() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Around each push: the CPU time before the first one, and after each.
struct PushClock {
    PushClock() {
        const std::uint64_t now = cpu_ns();
        if (counts()->cpu_ns_at_first_push == 0) counts()->cpu_ns_at_first_push = now;
    }
    ~PushClock() { counts()->cpu_ns_after_last_push = cpu_ns(); }
    PushClock(const PushClock&) = delete;
    PushClock& operator=(const PushClock&) = delete;
};

// What the window was given, as 32-bit pixels of the surface's size.
struct Shadow {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
Shadow shadow;

void count(SDL_Window* window, const SDL_Rect* rects, int count_of) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return;
    if (shadow.width != surface->w || shadow.height != surface->h) {
        // A new surface is a new window's worth: its background is black again.
        shadow.width = surface->w;
        shadow.height = surface->h;
        shadow.pixels.assign(static_cast<std::size_t>(surface->w) * surface->h, 0u);
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    Counts* total = counts();
    for (int i = 0; i < count_of; ++i) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&rects[i], &whole, &part)) continue;
        total->pushed += static_cast<std::uint64_t>(part.w) * part.h;
        for (int y = part.y; y < part.y + part.h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
            std::uint32_t* kept = shadow.pixels.data() + static_cast<std::ptrdiff_t>(y) * shadow.width;
            for (int x = part.x; x < part.x + part.w; ++x) {
                const std::uint32_t pixel = row[x] & 0x00ffffffu;
                if (pixel != kept[x]) {
                    ++total->changed;
                    kept[x] = pixel;
                }
            }
        }
    }
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
    using Real = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const Real real = next<Real>("SDL_UpdateWindowSurfaceRects");
    const PushClock clock;
    count(window, rects, numrects);
    return real(window, rects, numrects);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Real = int (*)(SDL_Window*);
    static const Real real = next<Real>("SDL_UpdateWindowSurface");
    const PushClock clock;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        count(window, &whole, 1);
    }
    return real(window);
}

}  // extern "C"
