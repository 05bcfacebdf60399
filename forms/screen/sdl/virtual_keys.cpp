/*
 * Translates one SDL keycode into a Windows virtual-key number by pure computation, with no state
 * and no calls into SDL. Runs of keys that are consecutive in both numberings are shifted by
 * arithmetic first; whatever is left goes through a switch, and a key found in neither comes out
 * as 0. The ranges and the case labels do not overlap, so their order does not affect the result.
 * The Windows numbers live in a file-local namespace, and callers see plain integers.
 */
#include "forms/screen/sdl/virtual_keys.h"

namespace screen {

namespace {

// Windows' own numbering of the keys that are not letters or digits.
namespace vk {
// Three of these are bases that virtual_key adds an offset to, so their values must stay the start
// of a consecutive run: numpad0 (96 to 105, ending just below multiply), f1 (112 to 123) and f13
// (124 to 135). The rest are returned as they stand. Delete is spelled del because delete is a C++
// keyword.
constexpr std::int16_t back = 8, tab = 9, clear = 12, enter = 13, shift = 16, control = 17, alt = 18, pause = 19,
                       caps_lock = 20, escape = 27, space = 32, page_up = 33, page_down = 34, end = 35, home = 36,
                       left = 37, up = 38, right = 39, down = 40, select = 41, execute = 43, print_screen = 44,
                       insert = 45, del = 46, help = 47, left_windows = 91, right_windows = 92, apps = 93, sleep = 95,
                       numpad0 = 96, multiply = 106, add = 107, separator = 108, subtract = 109, decimal = 110,
                       divide = 111, f1 = 112, f13 = 124, num_lock = 144, scroll_lock = 145, browser_back = 166,
                       browser_forward = 167, browser_refresh = 168, browser_stop = 169, browser_search = 170,
                       browser_home = 172, volume_mute = 173, volume_down = 174, volume_up = 175, media_next = 176,
                       media_previous = 177, media_stop = 178, media_play_pause = 179, launch_mail = 180,
                       launch_media = 181, launch_app1 = 182, launch_app2 = 183, oem_1 = 186, oem_plus = 187,
                       oem_comma = 188, oem_minus = 189, oem_period = 190, oem_2 = 191, oem_3 = 192, oem_4 = 219,
                       oem_5 = 220, oem_6 = 221, oem_7 = 222, oem_102 = 226, crsel = 247, exsel = 248, oem_clear = 254;
}  // namespace vk

}  // namespace

std::int16_t virtual_key(SDL_Keycode key) {
    // SDL's letter keycodes are the lowercase ASCII characters, so the distance from SDLK_a
    // carries over to the capitals: SDLK_m is 12 past SDLK_a and gives 65 + 12 = 77.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::int16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::int16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::int16_t>(vk::f1 + (key - SDLK_F1));
    // Windows numbers F13 straight after F12, but SDL keeps F13 to F24 in a separate block, so one
    // subtraction from SDLK_F1 could not serve both. F15 gives 124 + 2 = 126.
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<std::int16_t>(vk::f13 + (key - SDLK_F13));
    // SDL places the keypad's 0 after its 9, while Windows places it before the 1. The run
    // therefore starts at numpad0 + 1, so keypad 7 gives 96 + 1 + 6 = 103, and 0 has its own case
    // below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::int16_t>(vk::numpad0 + 1 + (key - SDLK_KP_1));

    switch (key) {
        case SDLK_BACKSPACE: return vk::back;
        case SDLK_TAB:
        case SDLK_KP_TAB: return vk::tab;
        case SDLK_CLEAR:
        case SDLK_KP_CLEAR: return vk::clear;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        // The keypad's Enter shares 13 with the main one, so a handler cannot tell them apart by
        // this code.
        case SDLK_KP_ENTER: return vk::enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return vk::shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return vk::control;
        case SDLK_LALT:
        case SDLK_RALT: return vk::alt;
        case SDLK_PAUSE: return vk::pause;
        case SDLK_CAPSLOCK: return vk::caps_lock;
        case SDLK_ESCAPE: return vk::escape;
        case SDLK_SPACE:
        case SDLK_KP_SPACE: return vk::space;
        case SDLK_PAGEUP: return vk::page_up;
        case SDLK_PAGEDOWN: return vk::page_down;
        case SDLK_END: return vk::end;
        case SDLK_HOME: return vk::home;
        case SDLK_LEFT: return vk::left;
        case SDLK_UP: return vk::up;
        case SDLK_RIGHT: return vk::right;
        case SDLK_DOWN: return vk::down;
        case SDLK_SELECT: return vk::select;
        case SDLK_EXECUTE: return vk::execute;
        case SDLK_PRINTSCREEN: return vk::print_screen;
        case SDLK_INSERT: return vk::insert;
        case SDLK_DELETE: return vk::del;
        case SDLK_HELP: return vk::help;
        // Unlike Shift, Ctrl and Alt above, the two Windows keys keep separate codes, 91 and 92.
        case SDLK_LGUI: return vk::left_windows;
        case SDLK_RGUI: return vk::right_windows;
        case SDLK_APPLICATION:
        case SDLK_MENU: return vk::apps;
        case SDLK_SLEEP: return vk::sleep;
        case SDLK_KP_0: return vk::numpad0;
        case SDLK_KP_MULTIPLY: return vk::multiply;
        case SDLK_KP_PLUS: return vk::add;
        case SDLK_KP_COMMA: return vk::separator;
        case SDLK_KP_MINUS: return vk::subtract;
        case SDLK_KP_PERIOD:
        case SDLK_KP_DECIMAL: return vk::decimal;
        case SDLK_KP_DIVIDE: return vk::divide;
        case SDLK_NUMLOCKCLEAR: return vk::num_lock;
        case SDLK_SCROLLLOCK: return vk::scroll_lock;
        case SDLK_AC_BACK: return vk::browser_back;
        case SDLK_AC_FORWARD: return vk::browser_forward;
        case SDLK_AC_REFRESH: return vk::browser_refresh;
        case SDLK_AC_STOP: return vk::browser_stop;
        case SDLK_AC_SEARCH: return vk::browser_search;
        case SDLK_AC_HOME: return vk::browser_home;
        case SDLK_MUTE:
        case SDLK_AUDIOMUTE: return vk::volume_mute;
        case SDLK_VOLUMEDOWN: return vk::volume_down;
        case SDLK_VOLUMEUP: return vk::volume_up;
        case SDLK_AUDIONEXT: return vk::media_next;
        case SDLK_AUDIOPREV: return vk::media_previous;
        case SDLK_AUDIOSTOP: return vk::media_stop;
        case SDLK_AUDIOPLAY: return vk::media_play_pause;
        case SDLK_MAIL: return vk::launch_mail;
        case SDLK_MEDIASELECT: return vk::launch_media;
        case SDLK_COMPUTER: return vk::launch_app1;
        case SDLK_CALCULATOR: return vk::launch_app2;
        // The punctuation keys of a US keyboard, by the character they give unshifted.
        case SDLK_SEMICOLON: return vk::oem_1;
        // The key is matched by its unshifted character, so the equals key gives oem_plus (187),
        // whereas the keypad's plus gives add (107).
        case SDLK_EQUALS: return vk::oem_plus;
        case SDLK_COMMA: return vk::oem_comma;
        case SDLK_MINUS: return vk::oem_minus;
        case SDLK_PERIOD: return vk::oem_period;
        case SDLK_SLASH: return vk::oem_2;
        case SDLK_BACKQUOTE: return vk::oem_3;
        case SDLK_LEFTBRACKET: return vk::oem_4;
        case SDLK_BACKSLASH: return vk::oem_5;
        case SDLK_RIGHTBRACKET: return vk::oem_6;
        case SDLK_QUOTE: return vk::oem_7;
        case SDLK_LESS: return vk::oem_102;
        case SDLK_CRSEL: return vk::crsel;
        case SDLK_EXSEL: return vk::exsel;
        case SDLK_CLEARAGAIN: return vk::oem_clear;
        // Zero is not the number of any key in the table, so a caller can test for it to detect an
        // unmapped key, such as a letter outside a to z on a national layout.
        default: return 0;
    }
}

}  // namespace screen
