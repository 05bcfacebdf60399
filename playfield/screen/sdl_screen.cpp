// Placeholder: no window yet.
#include "sdl_screen.h"
namespace screen {
std::unique_ptr<Screen> open_sdl_screen(const SdlScreenOptions&, std::string& error) { error = "no window yet"; return nullptr; }
}
