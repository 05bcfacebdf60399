// What SDL makes of the primary monitor with the DPI scaling that the game asks for: its scale (the DPI over 96)
// and its bounds in logical pixels, one line "SCALE WIDTH HEIGHT". The scaled end-to-end test reads the scale the
// game is given from it, under the same wine prefix.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

int main() {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_scale: %s\n", SDL_GetError());
        return 1;
    }
    float dpi = 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || SDL_GetDisplayBounds(0, &bounds) != 0) {
        std::fprintf(stderr, "sdl_scale: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::printf("%g %d %d\n", static_cast<double>(dpi) / 96.0, bounds.w, bounds.h);
    SDL_Quit();
    return 0;
}
