// What the game hears of SDL's events: the form's button sets and shift states, the keys' codes, the exposures
// that bring the frame again (and the log of X11's own until SDL's event for them), and the many events it never
// hears of. No window: the events are made by hand.

#include "forms/screen/sdl/sdl_events.h"

#include "forms/screen/sdl/exposure_log.h"

#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using screen::EventContext;
using screen::InputEvent;
using screen::InputKind;
using screen::translate_event;

constexpr Sint32 k_x = 640, k_y = 359;
constexpr Uint32 k_window = 3, k_other_window = 4;

const char* kind_name(InputKind kind) {
    switch (kind) {
        case InputKind::MouseMove: return "MouseMove";
        case InputKind::MouseDown: return "MouseDown";
        case InputKind::KeyDown: return "KeyDown";
        case InputKind::Exposed: return "Exposed";
        case InputKind::Closed: return "Closed";
        case InputKind::Hidden: return "Hidden";
        case InputKind::Shown: return "Shown";
    }
    return "?";
}

// Every field, so that a failure shows the whole of what the game would have heard.
std::string shown(const std::optional<InputEvent>& input) {
    if (!input) return "nothing";
    std::ostringstream out;
    out << kind_name(input->kind) << " button " << input->button << " shift " << input->shift << " at (" << input->x
        << ", " << input->y << ") key " << input->key_code << " area " << input->area.x << "," << input->area.y << " "
        << input->area.w << "x" << input->area.h;
    return out.str();
}

InputEvent mouse(InputKind kind, std::int16_t button, std::int16_t shift, float x = k_x, float y = k_y) {
    InputEvent input{kind};
    input.button = button;
    input.shift = shift;
    input.x = x;
    input.y = y;
    return input;
}

InputEvent key(std::int16_t code, std::int16_t shift) {
    InputEvent input{InputKind::KeyDown};
    input.key_code = code;
    input.shift = shift;
    return input;
}

InputEvent exposed(screen::Rect area = {}) {
    InputEvent input{InputKind::Exposed};
    input.area = area;
    return input;
}

SDL_Event blank(Uint32 type) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

SDL_Event motion(Uint32 state, Sint32 x = k_x, Sint32 y = k_y) {
    SDL_Event event = blank(SDL_MOUSEMOTION);
    event.motion.windowID = k_window;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event button_down(Uint8 button, Sint32 x = k_x, Sint32 y = k_y) {
    SDL_Event event = blank(SDL_MOUSEBUTTONDOWN);
    event.button.windowID = k_window;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event key_down(SDL_Keycode sym, Uint16 mod) {
    SDL_Event event = blank(SDL_KEYDOWN);
    event.key.windowID = k_window;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event window_event(SDL_WindowEventID what, Sint32 data1 = 0, Sint32 data2 = 0) {
    SDL_Event event = blank(SDL_WINDOWEVENT);
    event.window.windowID = k_window;
    event.window.event = static_cast<Uint8>(what);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// X11's: exposures read from the window system, the surface taken since the window's last size change.
EventContext x11_context(Uint16 modifiers = KMOD_NONE) {
    EventContext context;
    context.window_id = k_window;
    context.modifiers = modifiers;
    context.exposures_from_window_system = true;
    context.surface_current = true;
    return context;
}

// The page's: SDL's own exposures, and the page says when it is behind another tab.
EventContext page_context() {
    EventContext context;
    context.window_id = k_window;
    context.surface_current = true;
    context.reports_visibility = true;
    return context;
}

#define EXPECT_HEARD(event, context, expected) EXPECT_EQ(shown(translate_event(event, context)), shown(expected))

// The form's button set: left 1, right 2, middle 4, the side buttons 8 and 16, each held button its own bit.
TEST(SdlEvents, AMotionCarriesEveryCombinationOfTheButtonsHeld) {
    const struct {
        Uint32 mask;
        std::int16_t bit;
    } buttons[] = {
        {SDL_BUTTON_LMASK, 1},  {SDL_BUTTON_RMASK, 2},   {SDL_BUTTON_MMASK, 4},
        {SDL_BUTTON_X1MASK, 8}, {SDL_BUTTON_X2MASK, 16},
    };
    for (unsigned held = 0; held < 32; ++held) {
        Uint32 state = 0;
        std::int16_t set = 0;
        for (unsigned i = 0; i < 5; ++i) {
            if (!(held & (1u << i))) continue;
            state |= buttons[i].mask;
            set = static_cast<std::int16_t>(set | buttons[i].bit);
        }
        SCOPED_TRACE("SDL's button state " + std::to_string(state));
        EXPECT_HEARD(motion(state), x11_context(), mouse(InputKind::MouseMove, set, 0));
        // A sixth button, which the form has no number for, leaves the others as they are.
        EXPECT_HEARD(motion(state | SDL_BUTTON(6)), x11_context(), mouse(InputKind::MouseMove, set, 0));
    }
}

// Any button fires: one the form has no number for still gives a MouseDown, with an empty button set.
TEST(SdlEvents, EachButtonDownIsAMouseDownNamingThatButton) {
    const struct {
        Uint8 button;
        std::int16_t set;
    } cases[] = {
        {SDL_BUTTON_LEFT, 1},
        {SDL_BUTTON_RIGHT, 2},
        {SDL_BUTTON_MIDDLE, 4},
        {SDL_BUTTON_X1, 8},
        {SDL_BUTTON_X2, 16},
        {6, 0},
        {9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SDL's button " + std::to_string(c.button));
        EXPECT_HEARD(button_down(c.button), x11_context(), mouse(InputKind::MouseDown, c.set, 0));
    }
}

// The position is the window's pixel, as SDL gives it: beyond the window's edges too, where the pointer was
// taken along by a held button.
TEST(SdlEvents, MousePositionsAreTheWindowsPixels) {
    EXPECT_HEARD(motion(0, 0, 0), x11_context(), mouse(InputKind::MouseMove, 0, 0, 0, 0));
    EXPECT_HEARD(motion(0, 1919, 1079), x11_context(), mouse(InputKind::MouseMove, 0, 0, 1919, 1079));
    EXPECT_HEARD(motion(SDL_BUTTON_LMASK, -12, 2000), x11_context(), mouse(InputKind::MouseMove, 1, 0, -12, 2000));
    EXPECT_HEARD(button_down(SDL_BUTTON_LEFT, 3, 7), x11_context(), mouse(InputKind::MouseDown, 1, 0, 3, 7));
}

// A tap on a phone's page comes as SDL's mouse of touches, and fires as a click does.
TEST(SdlEvents, ATouchsMouseEventsAreHeardAsTheMousesAre) {
    SDL_Event down = button_down(SDL_BUTTON_LEFT, 100, 200);
    down.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_HEARD(down, page_context(), mouse(InputKind::MouseDown, 1, 0, 100, 200));
    SDL_Event moved = motion(SDL_BUTTON_LMASK, 120, 200);
    moved.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_HEARD(moved, page_context(), mouse(InputKind::MouseMove, 1, 0, 120, 200));
}

// Shift 1, Ctrl 2, Alt 4, either side of the keyboard; the locks, the Windows keys and AltGr are none of them.
TEST(SdlEvents, ModifiersGiveTheFormsShiftState) {
    const struct {
        Uint16 mod;
        std::int16_t shift;
    } cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, 1},
        {KMOD_RSHIFT, 1},
        {KMOD_LSHIFT | KMOD_RSHIFT, 1},
        {KMOD_LCTRL, 2},
        {KMOD_RCTRL, 2},
        {KMOD_LALT, 4},
        {KMOD_RALT, 4},
        {KMOD_LSHIFT | KMOD_LCTRL, 3},
        {KMOD_RSHIFT | KMOD_LALT, 5},
        {KMOD_RCTRL | KMOD_RALT, 6},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 7},
        {KMOD_GUI, 0},
        {KMOD_NUM, 0},
        {KMOD_CAPS, 0},
        {KMOD_MODE, 0},
        {KMOD_SCROLL, 0},
        {KMOD_NUM | KMOD_CAPS | KMOD_LSHIFT, 1},
        {KMOD_GUI | KMOD_LCTRL, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SDL's modifiers " + std::to_string(c.mod));
        // A key says what was held as it went down; a mouse event names nothing, and has what is held as it is read.
        EXPECT_HEARD(key_down(SDLK_F1, c.mod), x11_context(), key(112, c.shift));
        EXPECT_HEARD(key_down(SDLK_F1, c.mod), x11_context(KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT), key(112, c.shift));
        EXPECT_HEARD(motion(SDL_BUTTON_RMASK), x11_context(c.mod), mouse(InputKind::MouseMove, 2, c.shift));
        EXPECT_HEARD(button_down(SDL_BUTTON_MIDDLE), x11_context(c.mod), mouse(InputKind::MouseDown, 4, c.shift));
    }
}

// Every key that goes down is heard, a repeat of a held one too, by its Windows code; one without a code as 0.
TEST(SdlEvents, AKeyDownIsHeardByItsCode) {
    EXPECT_HEARD(key_down(SDLK_p, KMOD_NONE), x11_context(), key(80, 0));
    EXPECT_HEARD(key_down(SDLK_ESCAPE, KMOD_NONE), x11_context(), key(27, 0));
    EXPECT_HEARD(key_down(SDLK_KBDILLUMUP, KMOD_NONE), x11_context(), key(0, 0));
    SDL_Event repeat = key_down(SDLK_F1, KMOD_NONE);
    repeat.key.repeat = 1;
    EXPECT_HEARD(repeat, x11_context(), key(112, 0));
}

// A size change that comes after the window's surface was taken has cost it that surface: the whole frame comes
// again. One that the surface was taken after asks for nothing.
TEST(SdlEvents, ASizeChangeBringsTheWholeFrameOnceTheSurfaceIsOld) {
    for (const bool x11 : {true, false}) {
        SCOPED_TRACE(x11 ? "X11" : "the page");
        EventContext context = x11 ? x11_context() : page_context();
        const SDL_Event changed = window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720);
        EXPECT_HEARD(changed, context, std::nullopt);
        context.surface_current = false;
        EXPECT_HEARD(changed, context, exposed());
        // SDL's resize comes with the size change, which is the one heard.
        EXPECT_HEARD(window_event(SDL_WINDOWEVENT_RESIZED, 1280, 720), context, std::nullopt);
    }
}

// Where the window system's exposures are read, SDL's, which name no area, are no exposure of the whole frame
// (the screen hands on the areas they bring, ExposureLog below); elsewhere they bring the whole frame. A message
// of the window system's own is heard nowhere.
TEST(SdlEvents, AnExposureOfSdlsBringsTheWholeFrameOnlyWhereNoAreasAreRead) {
    const SDL_Event sdls = window_event(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_HEARD(sdls, x11_context(), std::nullopt);
    EXPECT_HEARD(sdls, page_context(), exposed());
    EXPECT_HEARD(blank(SDL_SYSWMEVENT), x11_context(), std::nullopt);
    EXPECT_HEARD(blank(SDL_SYSWMEVENT), page_context(), std::nullopt);
}

// The exposures read off X11's connection until SDL's exposed event for them: in the order they came, but for
// those of nothing and those the server sent before it read the request that brought the whole frame.
TEST(ExposureLog, HandsOnTheAreasSinceTheLastTakeThatTheWholeFrameDidNotAnswer) {
    screen::ExposureLog log;
    EXPECT_TRUE(log.take(0).empty());

    log.record(7, {10, 20, 300, 40});
    log.record(8, {0, 0, 1920, 1080});
    // An exposure of nothing is none: it would read as one of the whole frame.
    log.record(9, {10, 20, 0, 40});
    log.record(9, {10, 20, 300, 0});
    // Before any whole frame, every area counts.
    EXPECT_EQ(log.take(0), (std::vector<screen::Rect>{{10, 20, 300, 40}, {0, 0, 1920, 1080}}));
    EXPECT_TRUE(log.take(0).empty()) << "a take empties the log";

    // The whole frame was request 12: the exposures sent before the server read it ask for nothing more, those
    // sent at it or after it for their areas.
    log.record(11, {0, 0, 640, 480});
    log.record(12, {5, 6, 7, 8});
    log.record(30, {1, 2, 3, 4});
    EXPECT_EQ(log.take(12), (std::vector<screen::Rect>{{5, 6, 7, 8}, {1, 2, 3, 4}}));
    log.record(11, {0, 0, 640, 480});
    EXPECT_TRUE(log.take(12).empty());

    // An exposure that found no memory to be kept in asks for the whole window (an area of nothing), once.
    log.record(13, {5, 6, 7, 8});
    log.lose_one();
    EXPECT_EQ(log.take(12), (std::vector<screen::Rect>{screen::Rect{}}));
    log.record(14, {1, 2, 3, 4});
    EXPECT_EQ(log.take(12), (std::vector<screen::Rect>{{1, 2, 3, 4}}));
}

// Only a screen that pauses while unseen hears that it is hidden and shown; focus, the pointer's coming and going
// and the window manager's doings are no input of the game's anywhere.
TEST(SdlEvents, VisibilityIsHeardOnlyWhereTheGamePausesUnseen) {
    EXPECT_HEARD(window_event(SDL_WINDOWEVENT_HIDDEN), page_context(), InputEvent{InputKind::Hidden});
    EXPECT_HEARD(window_event(SDL_WINDOWEVENT_SHOWN), page_context(), InputEvent{InputKind::Shown});
    EXPECT_HEARD(window_event(SDL_WINDOWEVENT_HIDDEN), x11_context(), std::nullopt);
    EXPECT_HEARD(window_event(SDL_WINDOWEVENT_SHOWN), x11_context(), std::nullopt);

    const SDL_WindowEventID unheard[] = {
        SDL_WINDOWEVENT_FOCUS_GAINED,    SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_ENTER,
        SDL_WINDOWEVENT_LEAVE,           SDL_WINDOWEVENT_MINIMIZED,  SDL_WINDOWEVENT_MAXIMIZED,
        SDL_WINDOWEVENT_RESTORED,        SDL_WINDOWEVENT_MOVED,      SDL_WINDOWEVENT_TAKE_FOCUS,
        SDL_WINDOWEVENT_CLOSE,           SDL_WINDOWEVENT_HIT_TEST,   SDL_WINDOWEVENT_ICCPROF_CHANGED,
        SDL_WINDOWEVENT_DISPLAY_CHANGED,
    };
    for (const SDL_WindowEventID what : unheard) {
        SCOPED_TRACE("SDL's window event " + std::to_string(what));
        EXPECT_HEARD(window_event(what, 5, 5), x11_context(), std::nullopt);
        EXPECT_HEARD(window_event(what, 5, 5), page_context(), std::nullopt);
    }
}

// What happens in another window is not the game's: a size change there leaves the game's surface as it is. An
// event that names no window (SDL knows of none with the pointer or the keyboard) is the game's, the only window.
TEST(SdlEvents, EventsOfAnotherWindowAreNotHeard) {
    EventContext context = page_context();
    context.surface_current = false;
    const SDL_Event ours[] = {
        motion(SDL_BUTTON_LMASK),
        button_down(SDL_BUTTON_LEFT),
        key_down(SDLK_F1, KMOD_NONE),
        window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720),
        window_event(SDL_WINDOWEVENT_EXPOSED),
        window_event(SDL_WINDOWEVENT_HIDDEN),
        window_event(SDL_WINDOWEVENT_SHOWN),
    };
    for (SDL_Event event : ours) {
        SCOPED_TRACE("SDL's event " + std::to_string(event.type));
        ASSERT_NE(shown(translate_event(event, context)), shown(std::nullopt)) << "heard in the game's window";
        if (event.type == SDL_MOUSEMOTION) event.motion.windowID = k_other_window;
        if (event.type == SDL_MOUSEBUTTONDOWN) event.button.windowID = k_other_window;
        if (event.type == SDL_KEYDOWN) event.key.windowID = k_other_window;
        if (event.type == SDL_WINDOWEVENT) event.window.windowID = k_other_window;
        EXPECT_HEARD(event, context, std::nullopt);
    }

    SDL_Event pointer = motion(SDL_BUTTON_LMASK);
    pointer.motion.windowID = 0;
    EXPECT_HEARD(pointer, context, mouse(InputKind::MouseMove, 1, 0));
    SDL_Event f1 = key_down(SDLK_F1, KMOD_LALT);
    f1.key.windowID = 0;
    EXPECT_HEARD(f1, context, key(112, 4));
}

// A quit, the window manager's close among them, ends the game.
TEST(SdlEvents, AQuitIsAClose) {
    EXPECT_HEARD(blank(SDL_QUIT), x11_context(), InputEvent{InputKind::Closed});
    EXPECT_HEARD(blank(SDL_QUIT), page_context(), InputEvent{InputKind::Closed});
}

// The form has no MouseUp, KeyUp, wheel or text: those and SDL's own doings are no input of the game's.
TEST(SdlEvents, EventsTheFormHasNoHandlerForAreNotHeard) {
    SDL_Event up = button_down(SDL_BUTTON_LEFT);
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    SDL_Event key_up = key_down(SDLK_F1, KMOD_NONE);
    key_up.type = SDL_KEYUP;
    key_up.key.state = SDL_RELEASED;
    SDL_Event wheel = blank(SDL_MOUSEWHEEL);
    wheel.wheel.y = 1;
    SDL_Event text = blank(SDL_TEXTINPUT);
    std::strcpy(text.text.text, "p");
    const SDL_Event events[] = {
        up,
        key_up,
        wheel,
        text,
        blank(SDL_FINGERDOWN),
        blank(SDL_FINGERMOTION),
        blank(SDL_KEYMAPCHANGED),
        blank(SDL_CLIPBOARDUPDATE),
        blank(SDL_DISPLAYEVENT),
        blank(SDL_AUDIODEVICEADDED),
        blank(SDL_RENDER_TARGETS_RESET),
        blank(SDL_APP_WILLENTERBACKGROUND),
        blank(SDL_USEREVENT),
    };
    for (const SDL_Event& event : events) {
        SCOPED_TRACE("SDL's event " + std::to_string(event.type));
        EXPECT_HEARD(event, x11_context(), std::nullopt);
        EXPECT_HEARD(event, page_context(), std::nullopt);
    }
}

}  // namespace
