// How the program fails and ends in the browser: the page is not lost under a running program, and it has no
// desktop to return to, so the canvas keeps the last frame, the end's message, after the game.

#include "forms/screen/sdl/errors_and_exits.h"

namespace screen {

bool worth_trying(const char*) { return true; }

bool display_can_run_game(const char*, std::string&) { return true; }

std::string display_not_opened(const std::string& reason) { return "cannot open the display: " + reason; }

void end_when_display_is_lost() {}

bool display_was_lost(SDL_Window*) { return false; }

bool reports_need_a_message_box() { return false; }

bool window_outlives_game() { return true; }

}  // namespace screen
