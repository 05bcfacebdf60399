#include "window_hints.h"

#include <SDL.h>

namespace screen {

// SDL's window is all there is: borderless, and no taskbar button (SDL makes a skip-taskbar window a tool
// window). A Windows desktop is not lost under a running program.
void before_opening_display(const char*) {}

void prepare_window(SDL_Window*) {}

void end_when_display_is_lost() {}

void window_moved(SDL_Window*, int, int, const SDL_Rect&) {}

// Not maximized: a maximized window keeps clear of the taskbar, and the game covers the whole primary monitor,
// which the window's place and size already are.
Uint32 covering_flags() { return 0; }

// A window's pixels reach the screen only while its messages are read. The end's busy pause reads none, so what
// was just presented (the end's message) would not be seen until the sound had played. The messages are read
// into SDL's queue here and handled, if ever, where the loop reads its events: none is handled during the end.
void after_present() { SDL_PumpEvents(); }

bool reads_exposures_itself() { return false; }

std::optional<Rect> exposed_area(SDL_Window*, const SDL_SysWMmsg&, unsigned long) { return std::nullopt; }

void first_frame_coming(SDL_Window*) {}

unsigned long next_request(SDL_Window*) { return 0; }

bool pauses_while_hidden() { return false; }

// A GUI program has no console to write its reports to.
bool reports_need_a_message_box() { return true; }

bool display_can_run_game(const char*, std::string&) { return true; }

bool display_was_lost(SDL_Window*) { return false; }

bool draws_through_renderer() { return false; }

const char* preferred_video_driver() { return nullptr; }

}  // namespace screen
