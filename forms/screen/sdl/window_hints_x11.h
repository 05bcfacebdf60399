#pragma once
// The window's hints on X11, and its end when the display is lost, which window_hints_linux.cpp and
// errors_and_exits_linux.cpp call where SDL opened an X display.

#include <SDL_video.h>

#include <vector>

#include "forms/screen/screen.h"

namespace screen::x11 {

void prepare_window(SDL_Window* window);
void end_when_display_is_lost();
void window_moved(SDL_Window* window, int x, int y, const SDL_Rect& monitor);
std::vector<Rect> take_exposures(unsigned long whole_frame_given);
unsigned long next_request(SDL_Window* window);
void clear_window(SDL_Window* window);

}  // namespace screen::x11
