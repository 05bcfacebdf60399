// The window's hints on X11.

#include "linux_window_hints.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>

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

}  // namespace

void prepare_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!on_x11(window, info)) return;
    Display* display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    XSetWindowBackground(display, x_window, BlackPixel(display, DefaultScreen(display)));

    // flags, functions, decorations, input mode, status: only the decorations are given, and they are none.
    constexpr long k_decorations_given = 1L << 1;
    const long hints[5] = {k_decorations_given, 0, 0, 0, 0};
    const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, x_window, motif_hints, motif_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
}

void end_when_display_is_lost() {
    // The handler is global to Xlib, which SDL loads as the same shared library the program links.
    XSetIOErrorHandler(report_lost_display);
    // A write to a connection whose server has died would otherwise kill the program by SIGPIPE before Xlib
    // saw the failure. The program writes to no pipe or socket of its own, so nothing else relies on the signal.
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace screen::x11
