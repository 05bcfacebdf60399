#pragma once
// SDL's key codes as the Windows virtual-key codes that the form's KeyDown event reports (F1 = 112).

#include <SDL_keycode.h>

#include <cstdint>

namespace screen {

// The virtual-key code of a key, 0 for a key that has none. Letters give their capital (the P key is 80, never
// 112, which is F1), digits their character, and keys that differ only by side (Shift, Ctrl, Alt) one code.
std::int16_t virtual_key(SDL_Keycode key);

}  // namespace screen
