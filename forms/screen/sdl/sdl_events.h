#pragma once
// SDL's events as the screen's input: which of them the game hears of, and as what. A plain function of the event
// and of what the screen knows as it reads it, so that every mapping can be checked without a window. What needs
// the window or its display stays with the screen (sdl_screen.cpp): the screen's state it reads; the areas of the
// window system's own exposures that SDL's exposed event brings, behind the platform's hints (take_exposures,
// window_hints.h); a lost display's quit; and taking the window's surface again after a size change.

#include <SDL_events.h>

#include <optional>

#include "forms/screen/screen.h"

namespace screen {

// What the translation needs besides the event, read by the screen as each event is read.
struct EventContext {
    // The game's window: what happens in another is not the game's.
    Uint32 window_id = 0;
    // SDL_GetModState(): a mouse event carries no modifiers of its own, so a click has those held as it is read.
    Uint16 modifiers = 0;
    // The window system's own exposures are read, each with its area (reads_exposures_itself()): SDL's exposed
    // events, which name no area, are no exposure of the whole frame; the screen hands on those areas instead.
    bool exposures_from_window_system = false;
    // The window's surface was taken after its last size change: a size change then asks for nothing more.
    bool surface_current = false;
    // The screen says when it is no longer seen and when it is seen again (pauses_while_hidden()).
    bool reports_visibility = false;
};

// The input an SDL event is to the game, nullopt for an event the game has no use for or one of another window (an
// event that names no window, as a key while SDL knows of no window with the keyboard, is the game's). A size
// change that gives an exposure (of the whole frame) has cost the window its surface, which the caller takes again
// before the next frame is composed; a quit is a close of the window, whatever made it.
std::optional<InputEvent> translate_event(const SDL_Event& event, const EventContext& context);

}  // namespace screen
