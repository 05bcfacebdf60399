// The key codes the form's KeyDown reports for SDL's keys: Windows virtual-key codes, F1 = 112 and nothing else.

#include "forms/screen/sdl/virtual_keys.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

namespace {

using screen::virtual_key;

struct KeyCase {
    SDL_Keycode key;
    int code;
};

TEST(VirtualKeys, KeysGiveTheirWindowsCodes) {
    const KeyCase cases[] = {
        {SDLK_F1, 112},        {SDLK_F2, 113},        {SDLK_F12, 123},
        {SDLK_F13, 124},       {SDLK_F24, 135},       {SDLK_a, 65},
        {SDLK_p, 80},          {SDLK_z, 90},          {SDLK_0, 48},
        {SDLK_9, 57},          {SDLK_ESCAPE, 27},     {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},   {SDLK_SPACE, 32},      {SDLK_TAB, 9},
        {SDLK_BACKSPACE, 8},   {SDLK_LEFT, 37},       {SDLK_UP, 38},
        {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},       {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},     {SDLK_HOME, 36},       {SDLK_END, 35},
        {SDLK_PAGEUP, 33},     {SDLK_PAGEDOWN, 34},   {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},      {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},       {SDLK_RALT, 18},       {SDLK_KP_0, 96},
        {SDLK_KP_1, 97},       {SDLK_KP_9, 105},      {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},  {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111}, {SDLK_CAPSLOCK, 20},   {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_PAUSE, 19},      {SDLK_SEMICOLON, 186}, {SDLK_MINUS, 189},
        {SDLK_SLASH, 191},     {SDLK_QUOTE, 222},
    };
    for (const auto& c : cases) EXPECT_EQ(virtual_key(c.key), c.code) << "key " << SDL_GetKeyName(c.key);
}

TEST(VirtualKeys, KeysWithoutACodeGiveZero) {
    // A character key of another layout, and a key no Windows keyboard has.
    EXPECT_EQ(virtual_key(0xE9), 0);  // é
    EXPECT_EQ(virtual_key(SDLK_KBDILLUMUP), 0);
    EXPECT_EQ(virtual_key(SDLK_UNKNOWN), 0);
}

// 112 is also the character 'p': only the F1 key may quit the game.
TEST(VirtualKeys, OnlyF1GivesTheQuitCode) {
    for (SDL_Keycode character = 0; character <= 0x10FFFF; ++character)
        ASSERT_NE(virtual_key(character), 112) << "character key " << character;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const SDL_Keycode key = SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode));
        if (key == SDLK_F1) continue;
        ASSERT_NE(virtual_key(key), 112) << "key of scancode " << scancode;
    }
    EXPECT_EQ(virtual_key(SDLK_F1), 112);
}

}  // namespace
