#pragma once
// What the window's hints and the checks of errors_and_exits_linux.cpp ask of a Wayland compositor, where SDL
// opened one or is about to.

#include <SDL_video.h>

#include <string>

namespace screen::wayland {

// Asks the compositor of WAYLAND_DISPLAY what it offers, on a connection of its own; false with the reason where
// the game could not be played on it.
bool compositor_can_run_game(std::string& reason);

// Whether the compositor of WAYLAND_DISPLAY has an output scaled above 1, where only a window of its own, drawn at
// the output's density, is crisp (XWayland's would be smoothed up by the compositor).
bool draws_at_higher_density();

// Whether the window's connection to its compositor has broken.
bool display_was_lost(SDL_Window* window);

}  // namespace screen::wayland
