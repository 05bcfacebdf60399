// The window's hints on X11.

#include "forms/screen/sdl/window_hints_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's interface for extensions, for the hook that reads exposures as they arrive.
#include <X11/Xlibint.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "forms/screen/sdl/exposure_log.h"

namespace screen::x11 {

namespace {

bool on_x11(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// Xlib calls this on a broken connection and would exit after it anyway. Only async-signal-safe calls here: the
// connection is gone and nothing else of the program may run.
int report_lost_display(Display*) {
    static const char k_line[] = "korvane: lost the connection to the display\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, k_line, sizeof k_line - 1);
    _exit(1);
}

// The window whose exposures are read, the log they go to, and Xlib's own reading of an exposure, which the hook
// calls first. There is one window at a time.
Window watched_window = None;
ExposureLog exposures;
Bool (*xlib_reads_exposure)(Display*, XEvent*, xEvent*) = nullptr;

// Called by Xlib for each exposure it reads off the connection, before SDL sees it. SDL's exposed event for it
// names no area, and without this only a message SDL made of every X event, the pointer's motions among them,
// would carry one. Only the log is touched here: Xlib holds the display.
Bool note_exposure(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = xlib_reads_exposure(display, event, wire);
    if (kept && event->type == Expose && event->xexpose.window == watched_window) {
        const XExposeEvent& exposure = event->xexpose;
        // The serial is the last request the server had read when it sent the exposure.
        exposures.record(exposure.serial, {exposure.x, exposure.y, exposure.width, exposure.height});
    }
    return kept;
}

// Starts reading the window's exposures.
void watch_exposures(Display* display, Window window) {
    // A display opened again may have its predecessor's address: the hook is set every time, over itself at most.
    const auto previous = XESetWireToEvent(display, Expose, note_exposure);
    if (previous != note_exposure) xlib_reads_exposure = previous;
    watched_window = window;
    exposures.clear();
}

constexpr long k_net_wm_state_remove = 0;
constexpr long k_net_wm_state_add = 1;
constexpr long k_source_application = 1;

// The window's property as a list of 32-bit items, empty where it has none of that type.
std::vector<unsigned long> property_items(Display* display, Window window, Atom property, Atom type) {
    Atom got_type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &got_type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && got_type == type) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

bool net_wm_state_holds(Display* display, Window window, Atom state, Atom wanted) {
    for (const unsigned long held : property_items(display, window, state, XA_ATOM))
        if (held == wanted) return true;
    return false;
}

// An EWMH window manager names a window of its own on the root.
bool has_window_manager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    return !property_items(display, DefaultRootWindow(display), check, XA_WINDOW).empty();
}

}  // namespace

void prepare_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!on_x11(window, info)) return;
    Display* display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    XSetWindowBackground(display, x_window, BlackPixel(display, DefaultScreen(display)));
    watch_exposures(display, x_window);

    // flags, functions, decorations, input mode, status: only the decorations are given, and they are none.
    constexpr long k_decorations_given = 1L << 1;
    const long hints[5] = {k_decorations_given, 0, 0, 0, 0};
    const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, x_window, motif_hints, motif_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
}

void window_moved(SDL_Window* window, int x, int y, const SDL_Rect& monitor) {
    static bool asked_again = false;
    if (asked_again || (x == monitor.x && y == monitor.y)) return;
    SDL_SysWMinfo info;
    if (!on_x11(window, info)) return;
    Display* display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // A window manager that has granted the state names it on the window; one that has not, or none at all
    // (where nothing moves the window), is left alone.
    if (net_wm_state_holds(display, x_window, state, fullscreen) || !has_window_manager(display)) return;
    asked_again = true;
    // The state is taken away and asked for again: a manager that holds it already answers a plain "add" with
    // nothing.
    for (const long action : {k_net_wm_state_remove, k_net_wm_state_add}) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = x_window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = action;
        event.xclient.data.l[1] = static_cast<long>(fullscreen);
        event.xclient.data.l[3] = k_source_application;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XFlush(display);
}

std::vector<Rect> take_exposures(unsigned long whole_frame_given) { return exposures.take(whole_frame_given); }

void clear_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (on_x11(window, info)) XClearArea(info.info.x11.display, info.info.x11.window, 0, 0, 0, 0, False);
}

unsigned long next_request(SDL_Window* window) {
    SDL_SysWMinfo info;
    return on_x11(window, info) ? NextRequest(info.info.x11.display) : 0;
}

void end_when_display_is_lost() {
    // The handler is global to Xlib, which SDL loads as the same shared library the program links.
    XSetIOErrorHandler(report_lost_display);
    // A write to a connection whose server has died would otherwise kill the program by SIGPIPE before Xlib
    // saw the failure. The program writes to no pipe or socket of its own, so nothing else relies on the signal.
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace screen::x11
