#pragma once
// Wayland compositors for the end-to-end tests: one compositor a test, in a folder of the test's own, and the
// game given its socket natively or the display of its Xwayland.
//
//   e2e::TempDir dir;
//   e2e::Compositor weston(e2e::CompositorKind::weston_headless, dir.path(), {1280, 720});
//                                                  // started with a private XDG_RUNTIME_DIR (0700) and a socket
//                                                  // name of its own; returns once the socket takes connections
//                                                  // and its Xwayland's display is known; throws at the deadline
//   Environment environment;
//   weston.native(environment);                    // WAYLAND_DISPLAY and XDG_RUNTIME_DIR; no DISPLAY, no
//                                                  // SDL_VIDEODRIVER: the game finds Wayland as a desktop's would
//   weston.through_xwayland(environment);          // DISPLAY and XAUTHORITY of its Xwayland, no WAYLAND_DISPLAY
//   e2e::XwaylandClient x(weston);                 // the harness's own X connection to that Xwayland
//   x.wait_for_window("Korvane"); x.image(window); // the window's own pixels: a rootless Xwayland's root has none
//   x.move_pointer(640, 700); x.click(1); x.key("F1");  // through XTest (never XWarpPointer: weston headless's
//                                                  // Xwayland has no seat and crashes on it)
//   weston.kill();                                 // the compositor goes away under its clients, as a crash would
//
//   e2e::Session session({1280, 720});             // weston's x11 backend shows its output in a window on the
//   e2e::Compositor nested(e2e::CompositorKind::weston_x11, session.dir(), session.size(), session.display_name());
//                                                  // session's Xvfb, which gives it a seat: input by XTest on
//                                                  // the Xvfb, pixels by reading the Xvfb's screen
//
// The kinds:
// - weston_headless: weston's headless backend with its pixman renderer and Xwayland; no seat at all.
// - weston_x11: weston's x11 backend in a window at the host display's corner, the output the size given;
//   no Xwayland.
// - mutter_headless: GNOME's compositor with one virtual monitor and its Xwayland, under a D-Bus session of its
//   own, its settings in memory.
// A compositor goes, with everything it started (its Xwayland, its shell's clients, its bus), when it is
// destroyed, however the test ends. Declare it after the session or folder that holds it, and an XwaylandClient
// after the compositor.

#include <X11/Xlib.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

enum class CompositorKind { weston_headless, weston_x11, mutter_headless };
std::string name_of(CompositorKind kind);
void PrintTo(CompositorKind kind, std::ostream* out);

class Compositor {
public:
    // `host_display` is the X server that weston_x11 shows its output on; the other kinds need none. weston_x11's
    // output may be scaled: `size` is then its size in pixels, `scale` times its logical size.
    Compositor(CompositorKind kind, const std::filesystem::path& dir, ScreenSize size,
               const std::string& host_display = {}, int scale = 1);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    CompositorKind kind() const { return kind_; }
    const ScreenSize& size() const { return size_; }
    bool has_xwayland() const { return !x_display_.empty(); }
    const std::string& x_display() const { return x_display_; }
    // Empty where the Xwayland takes every local client.
    const std::filesystem::path& xauthority() const { return xauthority_; }

    // The game's environment on this compositor: natively, or as an X client of its Xwayland.
    void native(Environment& environment) const;
    void through_xwayland(Environment& environment) const;

    bool running() { return process_->running(); }
    // Kills the compositor and everything it started at once.
    void kill();
    // What it logged, for the messages of a failing test.
    std::string log() const;

private:
    void wait_until_ready();

    CompositorKind kind_;
    ScreenSize size_;
    std::filesystem::path dir_, runtime_dir_, log_;
    std::string socket_name_;
    std::string x_display_;
    std::filesystem::path xauthority_;
    std::unique_ptr<Process> process_;
};

// The harness's own connection to a compositor's Xwayland. Input goes through XTest, as from a device of the
// server's own; pixels are read from the window they belong to.
class XwaylandClient {
public:
    explicit XwaylandClient(const Compositor& compositor);
    ~XwaylandClient();
    XwaylandClient(const XwaylandClient&) = delete;
    XwaylandClient& operator=(const XwaylandClient&) = delete;

    Display* display() { return display_; }

    // The first viewable window of that title anywhere in the tree: a window manager's frame holds it below the
    // root. Throws at the deadline, with what the game said where it has ended.
    Window wait_for_window(const std::string& title, Game& game, Clock::duration timeout = 10s);
    bool window_exists(Window window);
    // Where the window stands on the root, and its size.
    Box box(Window window);
    std::vector<std::string> net_wm_state(Window window);
    // Whether the window, or one inside it, has the keyboard focus.
    bool has_focus(Window window);
    // The window's own pixels as 0xRRGGBB.
    Image image(Window window);

    void move_pointer(int x, int y);
    void click(int button);
    // Presses and releases each key of a list separated by spaces ("F1", "Escape").
    void key(const std::string& keys);

private:
    void wait_for_window_manager(const Compositor& compositor);

    Display* display_ = nullptr;
};

}  // namespace e2e
