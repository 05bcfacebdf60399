#pragma once
// Desktops for the end-to-end tests: a real window manager with its panel on a session's X server, and an X server
// with two monitors.
//
//   e2e::Session session({1366, 768});
//   e2e::Desktop desktop(session, e2e::openbox_with_tint2());   // both started, each with a home of its own in
//                                                               // the session's folder; returns once the window
//                                                               // manager says it runs and the panel is drawn
//   desktop.panels();                                           // where the panels stand, and what they showed
//   e2e::wait_for_client(session, "Korvane");                   // the game's window, in the manager's frame
//
//   e2e::Session two(e2e::root_size(e2e::k_two_monitors), e2e::xorg_with(e2e::k_two_monitors));
//                                                               // Xorg on its dummy driver, one monitor an output
//   e2e::monitors(two);                                         // the monitors as the server lists them
//
// A desktop goes before its session does: declare it after the session. Its processes, and whatever they started,
// end with it.

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

struct DesktopKind {
    std::string name;            // as the tests' names show it
    std::string window_manager;  // the name the window manager gives itself (_NET_WM_NAME of its check window)
    // Starts the window manager and the panel, which both run until they are ended.
    std::vector<std::string> command;
    // Files written into the desktop's configuration folder (XDG_CONFIG_HOME) first: path in it, and text.
    std::vector<std::pair<std::string, std::string>> configuration;
};

DesktopKind openbox_with_tint2();
DesktopKind xfwm4_with_xfce4_panel();
void PrintTo(const DesktopKind& kind, std::ostream* out);

struct Panel {
    Box box;        // on the root
    Image picture;  // what it showed once drawn
};

class Desktop {
public:
    Desktop(Session& session, const DesktopKind& kind);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    const std::vector<Panel>& panels() const { return panels_; }

private:
    Session& session_;
    std::unique_ptr<Process> process_;
    std::vector<Panel> panels_;
};

// The first viewable window of that title that the window manager manages (_NET_CLIENT_LIST): it stands in a
// frame of the manager's, not on the root. Throws at the deadline.
Window wait_for_client(Session& session, const std::string& title, Clock::duration timeout = 10s);

struct Monitor {
    std::string output;
    Box box;
    bool primary = false;
};

// Two monitors side by side of different sizes, the primary one on the right: its corner is not the root's.
inline const std::vector<Monitor> k_two_monitors = {
    {"DUMMY0", {0, 0, 1280, 720}, false},
    {"DUMMY1", {1280, 0, 1024, 768}, true},
};

// The size of the root window that holds these monitors.
ScreenSize root_size(const std::vector<Monitor>& monitors);
// Xorg with the dummy video driver, one output a monitor in its place, and no input device of the machine.
ServerCommand xorg_with(const std::vector<Monitor>& monitors);
// The monitors as the server lists them (xrandr --listmonitors).
std::vector<Monitor> monitors(Session& session);

}  // namespace e2e
