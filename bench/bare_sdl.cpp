// The yardstick for Korvane's presentation: a bare SDL program that does only what the game's screen has to do.
// A borderless window covering the display; 100 single pixels and five 70 x 55 rectangles change 64 times a
// second, and only the changed rectangles are pushed, through the window's own surface with framebuffer
// acceleration off. It handles mouse events and does nothing with them; F1 or Escape ends it, as does the
// optional time limit.
//
// With --follow it is the yardstick for input latency as well (bench/latency.cpp): a 70 x 55 rectangle, the
// ship's size, follows the pointer along the ship's row at once, and a click draws a 1 x 17 green shot just above
// it at once; each is pushed as soon as the events at hand have been handled.
//
//   korvane_bare_sdl [--follow] [seconds]

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct Box {
    int x, y, w, h;
};

std::uint32_t lcg(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void fill(SDL_Surface* surface, const SDL_Rect& r, std::uint32_t pixel) { SDL_FillRect(surface, &r, pixel); }

}  // namespace

// The rectangle that follows the pointer and the shot a click draws, where the game has its ship and its shot.
class Follower {
public:
    Follower(SDL_Surface* surface, int screen_height)
        : surface_(surface), ship_{0, screen_height - 167, 70, 55}, shot_{0, screen_height - 167 - 17, 1, 17} {}

    void move_to(int x, std::vector<SDL_Rect>& dirty) {
        repaint(ship_, x - ship_.w / 2, SDL_MapRGB(surface_->format, 255, 160, 0), dirty);
    }
    void fire(int x, std::vector<SDL_Rect>& dirty) {
        repaint(shot_, x, SDL_MapRGB(surface_->format, 0, 255, 0), dirty);
    }

private:
    // Pushed rectangles must lie on the window: at the screen's edges half of the ship lies beyond it.
    void repaint(SDL_Rect& rect, int x, std::uint32_t colour, std::vector<SDL_Rect>& dirty) {
        const SDL_Rect window{0, 0, surface_->w, surface_->h};
        SDL_Rect shown;
        fill(surface_, rect, SDL_MapRGB(surface_->format, 0, 0, 0));
        if (SDL_IntersectRect(&rect, &window, &shown)) dirty.push_back(shown);
        rect.x = x;
        fill(surface_, rect, colour);
        if (SDL_IntersectRect(&rect, &window, &shown)) dirty.push_back(shown);
    }

    SDL_Surface* surface_;
    SDL_Rect ship_, shot_;
};

int main(int argc, char** argv) {
    const bool follow = argc > 1 && std::strcmp(argv[1], "--follow") == 0;
    if (follow) --argc, ++argv;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow(
        "bare", 0, 0, mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const std::uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const std::uint32_t snow = SDL_MapRGB(surface->format, 255, 250, 250);
    const std::uint32_t blue = SDL_MapRGB(surface->format, 0, 128, 255);
    SDL_FillRect(surface, nullptr, black);
    SDL_UpdateWindowSurface(window);

    std::uint32_t seed = 1;
    std::vector<SDL_Rect> pixels(100), boxes(5);
    for (auto& p : pixels) p = {static_cast<int>(lcg(seed) % mode.w), static_cast<int>(lcg(seed) % mode.h), 1, 1};
    for (int i = 0; i < 5; ++i) boxes[i] = {100 + 200 * i, 0, 70, 55};

    std::vector<SDL_Rect> dirty;
    std::optional<Follower> follower;
    if (follow) follower.emplace(surface, mode.h);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / 64;
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 next = start + period;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (seconds > 0 && static_cast<double>(now - start) / static_cast<double>(frequency) >= seconds) break;
        if (now < next) {
            const int wait_ms = static_cast<int>((next - now) * 1000 / frequency) + 1;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, wait_ms)) {
                dirty.clear();
                do {
                    if (event.type == SDL_QUIT) return 0;
                    if (event.type == SDL_KEYDOWN &&
                        (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_ESCAPE))
                        return 0;
                    if (follower && event.type == SDL_MOUSEMOTION) follower->move_to(event.motion.x, dirty);
                    if (follower && event.type == SDL_MOUSEBUTTONDOWN) follower->fire(event.button.x, dirty);
                } while (SDL_PollEvent(&event));
                if (!dirty.empty()) SDL_UpdateWindowSurfaceRects(window, dirty.data(), static_cast<int>(dirty.size()));
            }
            continue;
        }
        next += period;
        dirty.clear();
        for (auto& p : pixels) {
            fill(surface, p, black);
            dirty.push_back(p);
            p.y = (p.y + 3) % mode.h;
            fill(surface, p, snow);
            dirty.push_back(p);
        }
        for (auto& b : boxes) {
            fill(surface, b, black);
            dirty.push_back(b);
            b.y = (b.y + 2) % (mode.h - b.h);
            fill(surface, b, blue);
            dirty.push_back(b);
        }
        SDL_UpdateWindowSurfaceRects(window, dirty.data(), static_cast<int>(dirty.size()));
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
