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

}  // namespace screen
