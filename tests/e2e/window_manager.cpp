#include "tests/e2e/window_manager.h"

#include <X11/Xatom.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The 32-bit items of a window's property of that type: window ids, atoms, cardinals.
std::vector<unsigned long> long_items(Display* display, Window window, const char* name, Atom type) {
    Atom got_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &got_type, &format,
                           &count, &after, &data) == Success &&
        got_type == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

std::string utf8_name(Display* display, Window window) {
    Atom got_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &got_type, &format, &count, &after,
                           &data) == Success &&
        format == 8 && data)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return name;
}

// The window manager's check window, when the one named runs: the root names a window that names itself, as a
// window manager's own window does (and a window left behind by one that has gone does not), and gives the
// manager's name.
bool window_manager_runs(Session& session, const std::string& name) {
    Display* x = session.display();
    const Window root = DefaultRootWindow(x);
    const auto check = long_items(x, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1) return false;
    const auto itself = long_items(x, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return itself.size() == 1 && itself[0] == check[0] && utf8_name(x, check[0]) == name;
}

// The docks the window manager manages that stand, viewable, on the screen: the panels.
std::vector<Box> panel_boxes(Session& session) {
    Display* x = session.display();
    const Window root = DefaultRootWindow(x);
    const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
    const Box screen{0, 0, session.size().width, session.size().height};
    std::vector<Box> boxes;
    for (const unsigned long client : long_items(x, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto types = long_items(x, client, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (std::find(types.begin(), types.end(), dock) == types.end() || !session.window_exists(client)) continue;
        const WindowInfo info = session.window_info(client);
        const Box box{info.x, info.y, info.width, info.height};
        // Wholly on the screen and big enough to show something: not a hidden helper window of the panel's.
        const bool on_screen = box.x >= screen.x && box.y >= screen.y && box.x + box.width <= screen.width &&
                               box.y + box.height <= screen.height;
        if (info.viewable && on_screen && box.width >= 8 && box.height >= 8) boxes.push_back(box);
    }
    return boxes;
}

// Drawn: more than one colour, and the same picture twice in a row.
bool drawn(const Image& now, const Image& before) {
    const bool plain = std::all_of(now.pixels.begin(), now.pixels.end(),
                                   [&](std::uint32_t pixel) { return pixel == now.pixels.front(); });
    return !plain && now.pixels == before.pixels;
}

// Xorg's own name for a mode, and timings that the dummy driver takes for any size: short blanking, 60 frames a
// second.
std::string modeline(const Box& box) {
    const int w = box.width, h = box.height;
    const int htotal = w + 32, vtotal = h + 4;
    char line[160];
    std::snprintf(line, sizeof line, "  Modeline \"%dx%d\" %.2f %d %d %d %d %d %d %d %d\n", w, h,
                  htotal * vtotal * 60 / 1e6, w, w + 8, w + 16, htotal, h, h + 1, h + 2, vtotal);
    return line;
}

std::string xorg_configuration(const std::vector<Monitor>& monitors) {
    const ScreenSize root = root_size(monitors);
    std::ostringstream text;
    // The machine's own input devices stay out of the tests' server; xdotool's input needs none.
    text << "Section \"ServerFlags\"\n"
            "  Option \"AutoAddDevices\" \"false\"\n"
            "  Option \"AutoEnableDevices\" \"false\"\n"
            "  Option \"AutoAddGPU\" \"false\"\n"
            "EndSection\n"
            "Section \"Device\"\n"
            "  Identifier \"card\"\n"
            "  Driver \"dummy\"\n"
            "  VideoRam "
         << (root.width * root.height * 4 / 1024 + 1024) << "\n";
    for (const Monitor& monitor : monitors)
        text << "  Option \"monitor-" << monitor.output << "\" \"" << monitor.output << "\"\n";
    text << "EndSection\n";
    for (const Monitor& monitor : monitors) {
        text << "Section \"Monitor\"\n"
                "  Identifier \""
             << monitor.output
             << "\"\n"
                "  HorizSync 5.0-1000.0\n"
                "  VertRefresh 5.0-200.0\n"
             << modeline(monitor.box) << "  Option \"PreferredMode\" \"" << monitor.box.width << "x"
             << monitor.box.height << "\"\n  Option \"Position\" \"" << monitor.box.x << " " << monitor.box.y
             << "\"\n  Option \"Enable\" \"true\"\n  Option \"Primary\" \"" << (monitor.primary ? "true" : "false")
             << "\"\nEndSection\n";
    }
    text << "Section \"Screen\"\n"
            "  Identifier \"screen\"\n"
            "  Device \"card\"\n"
            "  Monitor \""
         << monitors.front().output
         << "\"\n"
            "  DefaultDepth 24\n"
            "  SubSection \"Display\"\n"
            "    Depth 24\n"
            "    Virtual "
         << root.width << " " << root.height
         << "\n"
            "  EndSubSection\n"
            "EndSection\n";
    return text.str();
}

// One panel along the bottom of the primary monitor, as tint2's own: the windows' buttons, and the clock.
const char* const k_xfce4_panel_preset = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="output-name" type="string" value="Primary"/>
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
    </property>
    <property name="plugin-3" type="string" value="clock"/>
  </property>
</channel>
)";

}  // namespace

Window wait_for_client(Session& session, const std::string& title, Clock::duration timeout) {
    Display* x = session.display();
    Window found = 0;
    const bool seen = wait_until(
        [&] {
            for (const unsigned long client : long_items(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW)) {
                if (utf8_name(x, client) != title || !session.window_exists(client)) continue;
                if (!session.window_info(client).viewable) continue;
                found = client;
                return true;
            }
            return false;
        },
        timeout);
    if (!seen) {
        std::string reason = "the window manager shows no window \"" + title + "\"";
        if (!session.game().running()) reason += "; the game ended: " + session.game().stderr_text();
        fail(reason);
    }
    return found;
}

DesktopKind openbox_with_tint2() {
    // Both with the configuration their packages install, named so that nothing of the user's is read.
    return {"openbox_tint2",
            "Openbox",
            {"sh", "-c", "openbox --config-file /etc/xdg/openbox/rc.xml & exec tint2 -c /etc/xdg/tint2/tint2rc"},
            {}};
}

DesktopKind xfwm4_with_xfce4_panel() {
    // Their settings come from xfconf, over a D-Bus session of their own; the panel's preset spares it the
    // question of which layout to use.
    return {"xfwm4_xfce4_panel",
            "Xfwm4",
            {"dbus-run-session", "--", "sh", "-c", "xfwm4 --compositor=off & exec xfce4-panel"},
            {{"xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml", k_xfce4_panel_preset}}};
}

void PrintTo(const DesktopKind& kind, std::ostream* out) { *out << kind.name; }

Desktop::Desktop(Session& session, const DesktopKind& kind) : session_(session) {
    const fs::path home = session.dir() / "desktop";
    const fs::path config = home / ".config";
    for (const auto& [path, text] : kind.configuration) write_text(config / path, text);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    Environment environment;
    environment.set("DISPLAY", session.display_name())
        .set("HOME", home.string())
        .set("XDG_CONFIG_HOME", config.string())
        .set("XDG_CACHE_HOME", (home / ".cache").string())
        .set("XDG_DATA_HOME", (home / ".local/share").string())
        .set("XDG_RUNTIME_DIR", (home / "runtime").string())
        .set("XDG_CONFIG_DIRS", "/etc/xdg")
        .set("XDG_DATA_DIRS", "/usr/share")
        // No bus but the desktop's own, no accessibility bus, no settings store outside the process.
        .unset("DBUS_SESSION_BUS_ADDRESS")
        .unset("SESSION_MANAGER")
        .unset("WAYLAND_DISPLAY")
        .set("NO_AT_BRIDGE", "1")
        .set("GSETTINGS_BACKEND", "memory");
    process_ = std::make_unique<Process>(kind.command, environment, session.dir() / "desktop.out",
                                         session.dir() / "desktop.err");

    const auto ended = [&] {
        return !process_->running() ? "; it ended: " + file_text(session.dir() / "desktop.err") : std::string();
    };
    if (!wait_until([&] { return window_manager_runs(session, kind.window_manager); }, 20s, 20ms))
        fail(kind.window_manager + " did not start" + ended());
    std::vector<Image> last;
    const bool panels_drawn = wait_until(
        [&] {
            const std::vector<Box> boxes = panel_boxes(session);
            std::vector<Image> now;
            for (const Box& box : boxes) now.push_back(session.screenshot(box));
            const bool all_drawn =
                !boxes.empty() && now.size() == last.size() && std::equal(now.begin(), now.end(), last.begin(), drawn);
            last = now;
            if (!all_drawn) return false;
            panels_.clear();
            for (std::size_t i = 0; i < boxes.size(); ++i) panels_.push_back({boxes[i], now[i]});
            return true;
        },
        20s, 50ms);
    if (!panels_drawn) fail("no panel was drawn under " + kind.window_manager + ended());
}

Desktop::~Desktop() {
    // The whole process group: the window manager, the panel and its plugins, the bus and what it started.
    const pid_t group = process_->pid();
    ::kill(-group, SIGTERM);
    if (!process_->wait_for_exit(5s)) ::kill(-group, SIGKILL);
    process_->kill();
}

ScreenSize root_size(const std::vector<Monitor>& monitors) {
    ScreenSize size{0, 0, 24};
    for (const Monitor& monitor : monitors) {
        size.width = std::max(size.width, monitor.box.x + monitor.box.width);
        size.height = std::max(size.height, monitor.box.y + monitor.box.height);
    }
    return size;
}

ServerCommand xorg_with(const std::vector<Monitor>& monitors) {
    return [monitors](const fs::path& dir) {
        const fs::path folder = dir / "xorg";
        write_text(folder / "xorg.conf", xorg_configuration(monitors));
        fs::create_directories(folder / "xorg.conf.d");
        // Xorg takes a configuration of a user's own only by a relative name; the empty folder stands in for the
        // machine's configuration snippets. Like the project's Xvfb: no TCP, no reset, the core fonts named.
        return std::vector<std::string>{
            "sh", "-c",
            "cd \"$0\" && exec Xorg -config xorg.conf -configdir xorg.conf.d -logfile xorg.log -displayfd 3 "
            "-nolisten tcp -noreset -fp /usr/share/fonts/X11/misc,built-ins",
            folder.string()};
    };
}

std::vector<Monitor> monitors(Session& session) {
    Environment environment;
    environment.set("DISPLAY", session.display_name());
    const fs::path out = session.dir() / "xrandr.out";
    Process xrandr({"xrandr", "--listmonitors"}, environment, out, session.dir() / "xrandr.err");
    const auto status = xrandr.wait_for_exit(10s);
    if (!status || !status->exited || status->code != 0) fail("xrandr --listmonitors failed");
    // " 1: +*DUMMY1 1024/271x768/203+1280+0  DUMMY1": the primary one marked by the star.
    std::vector<Monitor> found;
    std::istringstream lines(file_text(out));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string index, name, geometry;
        if (!(words >> index >> name >> geometry) || index.back() != ':') continue;
        Monitor monitor;
        monitor.primary = name.find('*') != std::string::npos;
        monitor.output = name.substr(name.find_first_not_of("+*"));
        if (std::sscanf(geometry.c_str(), "%d/%*dx%d/%*d+%d+%d", &monitor.box.width, &monitor.box.height,
                        &monitor.box.x, &monitor.box.y) == 4)
            found.push_back(monitor);
    }
    // By output, not with the primary one first as xrandr lists them.
    std::sort(found.begin(), found.end(), [](const Monitor& a, const Monitor& b) { return a.output < b.output; });
    return found;
}

}  // namespace e2e
