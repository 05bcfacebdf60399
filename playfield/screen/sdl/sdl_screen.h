#pragma once
// The real screen: one borderless fullscreen window covering the primary monitor, drawn through its own surface.

#include <memory>
#include <string>

#include "playfield/screen/screen.h"

namespace screen {

struct SdlScreenOptions {
    std::string title;
    const PointerImage* pointer = nullptr;  // black where opaque; the system pointer when null
};

// Opens the window, hidden until show(); nullptr with a one-line reason in error when it cannot (no display).
std::unique_ptr<Screen> open_sdl_screen(const SdlScreenOptions& options, std::string& error);

// Shows the report of a screen that could not be opened where the platform's users look for it, beside the line
// on standard error that the caller writes: in a message box on Windows, unless KORVANE_NO_MESSAGE_BOX is set (as
// the tests set it); nowhere else.
void report_unopened_screen(const std::string& title, const std::string& report);

}  // namespace screen
