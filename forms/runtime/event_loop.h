#pragma once
// Start-up and the event loop: one thread, waiting (never spinning) for the earlier of the next input and the
// next timer deadline; every pending input event first, then the due timers one at a time, painting after each.

#include <exception>
#include <iosfwd>
#include <string>

#include "forms/runtime/form.h"
#include "forms/runtime/typeface.h"
#include "forms/screen/screen.h"

namespace runtime {

// Gives the form its screen, runs its Load, shows the window and paints it.
void start(Form& form, screen::Screen& screen, Typeface& typeface);

inline constexpr const char* k_out_of_memory_report = "korvane: out of memory";

// The one line that says why `thrown` ended the program: k_out_of_memory_report for a failed allocation, the
// report of a runtime error, "korvane: " and what any other exception says, or a line that says its kind is
// unknown.
std::string failure_report(std::exception_ptr thrown);

// Starts the form and delivers its events until it quits (status 0), the window is closed (status 0) or a
// runtime error ends it (status 1: its one line on errors and in a message box where the screen can show one).
// Running out of memory ends it too: status 1 and the one line k_out_of_memory_report, without a message box; and
// so does any other std::exception that reaches the loop (a thread that cannot be started, say): status 1 and one
// line that says what failed (failure_report), without a message box. Anything else thrown is the caller's.
int run(Form& form, screen::Screen& screen, Typeface& typeface, std::ostream& errors);
// The same, with the line on standard error by stdio. It makes no C++ stream: the first stream of a process builds
// the standard locale, half a megabyte of the C++ library's pages that a game which never fails never needs.
int run(Form& form, screen::Screen& screen, Typeface& typeface);

}  // namespace runtime
