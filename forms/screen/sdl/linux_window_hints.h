#pragma once
// The two window systems of Linux, each behind the window hints of window_hints_linux.cpp, which calls the one SDL
// opened.

#include <SDL_events.h>
#include <SDL_video.h>

#include <optional>
#include <string>

#include "forms/screen/screen.h"

namespace screen::x11 {

void prepare_window(SDL_Window* window);
void end_when_display_is_lost();
void window_moved(SDL_Window* window, int x, int y, const SDL_Rect& monitor);
std::optional<Rect> exposed_area(SDL_Window* window, const SDL_SysWMmsg& message, unsigned long whole_frame_given);
unsigned long next_request(SDL_Window* window);
void clear_window(SDL_Window* window);

}  // namespace screen::x11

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
