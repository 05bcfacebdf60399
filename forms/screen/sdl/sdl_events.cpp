#include "forms/screen/sdl/sdl_events.h"

#include "forms/screen/sdl/virtual_keys.h"

namespace screen {

namespace {

// The form numbers buttons left 1, right 2, middle 4; the two side buttons follow as 8 and 16.
std::int16_t button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        case SDL_BUTTON_X1: return 8;
        case SDL_BUTTON_X2: return 16;
        default: return 0;
    }
}

std::int16_t buttons_held(Uint32 state) {
    std::int16_t buttons = 0;
    constexpr Uint8 k_buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
    for (const Uint8 button : k_buttons)
        if (state & SDL_BUTTON(button)) buttons = static_cast<std::int16_t>(buttons | button_bit(button));
    return buttons;
}

// Shift 1, Ctrl 2, Alt 4, either side of the keyboard.
std::int16_t shift_state(Uint16 modifiers) {
    std::int16_t shift = 0;
    if (modifiers & KMOD_SHIFT) shift |= 1;
    if (modifiers & KMOD_CTRL) shift |= 2;
    if (modifiers & KMOD_ALT) shift |= 4;
    return shift;
}

InputEvent mouse_input(InputKind kind, std::int16_t button, Uint16 modifiers, Sint32 x, Sint32 y) {
    InputEvent input{kind};
    input.button = button;
    input.shift = shift_state(modifiers);
    input.x = static_cast<float>(x);
    input.y = static_cast<float>(y);
    return input;
}

std::optional<InputEvent> window_input(const SDL_WindowEvent& event, const EventContext& context) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (context.surface_current) return std::nullopt;
            // The old surface is gone with the old size; the runtime composes the whole frame again.
            return InputEvent{InputKind::Exposed};
        case SDL_WINDOWEVENT_EXPOSED:
            if (context.exposures_from_window_system) return std::nullopt;
            return InputEvent{InputKind::Exposed};
        case SDL_WINDOWEVENT_HIDDEN:
            if (!context.reports_visibility) return std::nullopt;
            return InputEvent{InputKind::Hidden};
        case SDL_WINDOWEVENT_SHOWN:
            if (!context.reports_visibility) return std::nullopt;
            return InputEvent{InputKind::Shown};
        default: return std::nullopt;
    }
}

// The window an event happened in; 0 where it names none.
Uint32 window_named(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN: return event.button.windowID;
        case SDL_KEYDOWN: return event.key.windowID;
        case SDL_WINDOWEVENT: return event.window.windowID;
        default: return 0;
    }
}

}  // namespace

std::optional<InputEvent> translate_event(const SDL_Event& event, const EventContext& context) {
    // A size change of another window would otherwise cost the game's window its surface and bring its whole frame.
    if (const Uint32 window = window_named(event); window != 0 && window != context.window_id) return std::nullopt;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return mouse_input(InputKind::MouseMove, buttons_held(event.motion.state), context.modifiers,
                               event.motion.x, event.motion.y);
        case SDL_MOUSEBUTTONDOWN:
            return mouse_input(InputKind::MouseDown, button_bit(event.button.button), context.modifiers, event.button.x,
                               event.button.y);
        case SDL_KEYDOWN: {
            InputEvent input{InputKind::KeyDown};
            input.key_code = virtual_key(event.key.keysym.sym);
            input.shift = shift_state(event.key.keysym.mod);
            return input;
        }
        case SDL_WINDOWEVENT: return window_input(event.window, context);
        case SDL_QUIT: return InputEvent{InputKind::Closed};
        default: return std::nullopt;
    }
}

}  // namespace screen
