/*
 * Starts a Wayland compositor as a child process in a private folder, waits until clients can
 * connect, then drives and reads the windows of its Xwayland over a separate X connection.
 * Construction builds the environment and command, and wait_until_ready polls the socket and the
 * log for the display and authority file that games and XwaylandClient connect with. X errors are
 * counted rather than fatal: code that reads a window compares the count before and after its
 * requests, with an XSync between so that late errors have arrived. Killing a compositor also
 * covers the processes it started, found through /proc.
 */
#include "tests/e2e/compositor.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Whatever the folder held is removed first, so a socket, log or authority file of an earlier run
// cannot be taken for this one's. A failed removal is ignored, but a folder that cannot be made
// throws.
fs::path make_private_folder(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
    fs::create_directories(path);
    // A runtime folder that anyone else can read is refused by the compositors and by libwayland.
    if (chmod(path.c_str(), 0700) != 0) fail("cannot make " + path.string() + " private");
    return path;
}

// Whether a Wayland compositor accepts a connection on that socket.
bool takes_connections(const fs::path& socket_path) {
    // The socket's file exists from bind on, before anyone listens, so a real connection is tried
    // instead of looking for the file. It is closed at once and nothing is sent.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path.string();
    // sun_path must also hold the closing zero: on Linux it has 108 bytes, so a path of 107
    // characters fits and one of 108 does not. The descriptor has no owner and is closed by hand
    // before failing.
    if (path.size() >= sizeof address.sun_path) {
        close(fd);
        fail("the socket's path is too long for a Unix socket: " + path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// One process with the two links, parent and group, by which started_by traces it back to a
// compositor.
struct ProcessEntry {
    pid_t pid = 0, parent = 0, group = 0;
};

// The kernel's table of processes, as it stands at this moment.
std::vector<ProcessEntry> process_table() {
    std::vector<ProcessEntry> table;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        // Only the numeric names in /proc are processes; self, meminfo and the like are passed
        // over, so std::stol below gets nothing but digits.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const std::string stat = file_text(entry.path() / "stat");
        // The command's name stands in parentheses and may hold spaces: the fields after it are read from its end.
        const auto end_of_name = stat.rfind(')');
        // An empty text has no parenthesis either, so an entry whose stat gave nothing is skipped.
        if (end_of_name == std::string::npos) continue;
        // For "42 (my app) S 1 40" the stream starts after the parenthesis and gives state S,
        // parent 1, group 40.
        std::istringstream fields(stat.substr(end_of_name + 1));
        std::string state;
        ProcessEntry process;
        process.pid = static_cast<pid_t>(std::stol(name));
        if (fields >> state >> process.parent >> process.group) table.push_back(process);
    }
    return table;
}

// The processes below `root`, and those still in its process group: a compositor's Xwayland and clients may
// have left the group, and its bus stays in it after the compositor has gone; either would outlive the test.
// Only the group is looked at once `root` has been reaped: its number may then belong to another process, but
// not while its group still has members.
std::vector<pid_t> started_by(pid_t root, bool reaped) {
    // Both searches below use this one snapshot.
    const std::vector<ProcessEntry> table = process_table();
    std::vector<pid_t> found;
    for (const ProcessEntry& process : table)
        if (process.group == root && process.pid != root) found.push_back(process.pid);
    if (reaped) return found;
    // Goes down the tree level by level from root, which is itself never put in the result by the
    // group search above.
    std::deque<pid_t> next{root};
    while (!next.empty()) {
        const pid_t pid = next.front();
        next.pop_front();
        for (const ProcessEntry& process : table) {
            if (process.parent != pid) continue;
            if (std::find(found.begin(), found.end(), process.pid) == found.end()) found.push_back(process.pid);
            // Queued even if the group search had already found it: its own children may have left
            // the group and are reached only through it.
            next.push_back(process.pid);
        }
    }
    return found;
}

// Gives the text of the pattern's first group at its first match, so a pattern needs a group:
// "xserver listening on display :1" gives ":1".
std::optional<std::string> match_in(const std::string& text, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return std::nullopt;
    return match[1].str();
}

// The UTF-8 title of _NET_WM_NAME is preferred and WM_NAME is the fallback; a window with neither
// gives an empty string. The length of 1024 counts 32-bit units, so up to 4096 bytes are read.
std::string window_title(Display* display, Window window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &items, &after, &data) != Success)
            continue;
        std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
        // A property that is not set still returns Success, with format 0 and no items, so it is
        // this test that moves on to the next name.
        if (format == 8 && data && items > 0) return std::string(reinterpret_cast<const char*>(data), items);
    }
    return {};
}

// The number of zero bits below the mask's lowest set bit: 0xFF00 gives 8. A mask of 0 gives 0;
// without the test for it the loop would not end.
int shift_of(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

// The name also becomes the compositor's folder and part of its socket's name, so each kind needs
// a different one that is fit for a path. The switch has no default, which lets the compiler warn
// about a kind that was added but not named.
std::string name_of(CompositorKind kind) {
    switch (kind) {
        case CompositorKind::weston_headless: return "weston_headless";
        case CompositorKind::weston_x11: return "weston_x11";
        case CompositorKind::mutter_headless: return "mutter_headless";
    }
    return "unknown";
}

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the enum's
// bytes or number.
void PrintTo(CompositorKind kind, std::ostream* out) { *out << name_of(kind); }

// --- Compositor ---

Compositor::Compositor(CompositorKind kind, const fs::path& dir, ScreenSize size, const std::string& host_display,
                       int scale)
    : kind_(kind), size_(size), dir_(dir / name_of(kind)) {
    // Emptied before the runtime and home folders are made, since both lie inside it.
    make_private_folder(dir_);
    runtime_dir_ = make_private_folder(dir_ / "runtime");
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    socket_name_ = "korvane-" + name_of(kind);

    // Nothing of the machine's session reaches it: no display but the one given, no bus, no settings of a user.
    Environment environment;
    environment.unset("DISPLAY")
        .unset("WAYLAND_DISPLAY")
        .unset("WAYLAND_SOCKET")
        .unset("XAUTHORITY")
        .unset("DBUS_SESSION_BUS_ADDRESS")
        .unset("SDL_VIDEODRIVER")
        .set("XDG_RUNTIME_DIR", runtime_dir_.string())
        .set("HOME", home.string())
        .set("XDG_CONFIG_HOME", (home / ".config").string())
        .set("XDG_CACHE_HOME", (home / ".cache").string())
        .set("XDG_DATA_HOME", (home / ".local/share").string())
        .set("XDG_STATE_HOME", (home / ".local/state").string());

    const std::string width = std::to_string(size.width), height = std::to_string(size.height);
    std::vector<std::string> command;
    // Each case sets log_ as well as the command: wait_until_ready and log() read that file.
    switch (kind) {
        case CompositorKind::weston_headless:
            // weston 10 has no -displayfd for its Xwayland: the display it listens on is read from its log.
            log_ = dir_ / "weston.log";
            command = {"weston",
                       "--backend=headless-backend.so",
                       "--use-pixman",
                       "--width=" + width,
                       "--height=" + height,
                       "--xwayland",
                       "--debug",
                       "--socket=" + socket_name_,
                       "--no-config",
                       "--log=" + log_.string()};
            break;
        // 1280x720 at scale 2 is asked for as 640x360. The division drops a remainder, so only a
        // size that is a multiple of the scale keeps its exact pixels.
        case CompositorKind::weston_x11:
            if (host_display.empty()) fail("weston's x11 backend needs an X server to show its output on");
            environment.set("DISPLAY", host_display);
            log_ = dir_ / "weston.log";
            // At a scale above 1 the output's window keeps its size in pixels: the output is that many times
            // smaller in logical pixels.
            command = {"weston",
                       "--backend=x11-backend.so",
                       "--use-pixman",
                       "--width=" + std::to_string(size.width / scale),
                       "--height=" + std::to_string(size.height / scale),
                       "--scale=" + std::to_string(scale),
                       "--output-count=1",
                       "--socket=" + socket_name_,
                       "--no-config",
                       "--log=" + log_.string()};
            break;
        case CompositorKind::mutter_headless:
            // Its settings are GSettings' in memory, never a dconf database of the machine's.
            environment.set("GSETTINGS_BACKEND", "memory");
            // mutter has no log file of its own here, so its standard error serves as the log and
            // is searched for the display's name.
            log_ = dir_ / "compositor.err";
            // The child process is dbus-run-session; mutter and the bus run below it and are
            // reached by kill() through the process table.
            command = {"dbus-run-session",
                       "--",
                       "mutter",
                       "--headless",
                       "--wayland",
                       "--virtual-monitor",
                       width + "x" + height,
                       "--wayland-display=" + socket_name_};
            break;
    }
    process_ = std::make_unique<Process>(command, environment, dir_ / "compositor.out", dir_ / "compositor.err");
    try {
        wait_until_ready();
    } catch (...) {
        // A constructor that throws never gets its destructor run, so what was started has to be
        // killed here.
        kill();
        throw;
    }
}

Compositor::~Compositor() { kill(); }

void Compositor::wait_until_ready() {
    const fs::path socket_path = runtime_dir_ / socket_name_;
    const std::regex weston_display(R"(xserver listening on display (:[0-9]+))");
    const std::regex mutter_display(R"(Using public X11 display (:[0-9]+))");
    // Replaced as the wait gets further, so the message at the deadline names the last step that
    // was not reached.
    std::string problem = "its socket takes no connections";
    const bool ready = wait_until(
        [&] {
            // A compositor that has ended also ends the wait, so the failure is reported at once
            // instead of after 30 s.
            if (!process_->running()) return true;
            if (!takes_connections(socket_path)) return false;
            switch (kind_) {
                // No Xwayland here: x_display_ stays empty, which is what has_xwayland() goes by.
                case CompositorKind::weston_x11: return true;
                case CompositorKind::weston_headless: {
                    problem = "its log names no display of its Xwayland";
                    // The log is read afresh at each poll, as the line may be written after the
                    // socket already takes connections.
                    const auto display = match_in(file_text(log_), weston_display);
                    if (display) x_display_ = *display;
                    return display.has_value();
                }
                case CompositorKind::mutter_headless: {
                    problem = "its log names no display of its Xwayland, or its Xwayland has no authority file";
                    const auto display = match_in(file_text(log_), mutter_display);
                    if (!display) return false;
                    // Its Xwayland takes only clients with the cookie of the file it writes.
                    for (const auto& entry : fs::directory_iterator(runtime_dir_)) {
                        // The file may exist before the cookie is in it, so an empty one means
                        // waiting on. On an error file_size returns the largest value, which would
                        // pass as a size above 0, hence the test of the error code too.
                        std::error_code missing;
                        if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0 &&
                            fs::file_size(entry.path(), missing) > 0 && !missing) {
                            // Set together with the display, so a display is never published
                            // without the file needed to connect to it.
                            xauthority_ = entry.path();
                            x_display_ = *display;
                            return true;
                        }
                    }
                    return false;
                }
            }
            return false;
        },
        30s, 5ms);
    // Tested before ready, which is also true when the compositor ended during the wait.
    if (!process_->running())
        fail(name_of(kind_) + " ended as it started (" + process_->wait_for_exit(0s)->describe() + "): " + log());
    if (!ready) fail(name_of(kind_) + " did not come up: " + problem + "; its log: " + log());
}

// libwayland looks for a socket name without a slash inside XDG_RUNTIME_DIR, so the two are set as
// a pair. DISPLAY is removed so that a game failing on Wayland cannot fall back to X unnoticed.
void Compositor::native(Environment& environment) const {
    environment.set("WAYLAND_DISPLAY", socket_name_)
        .set("XDG_RUNTIME_DIR", runtime_dir_.string())
        .unset("DISPLAY")
        .unset("XAUTHORITY")
        .unset("SDL_VIDEODRIVER");
}

// WAYLAND_DISPLAY is removed, or the game could connect natively and the test would not go through
// Xwayland at all.
void Compositor::through_xwayland(Environment& environment) const {
    if (!has_xwayland()) fail(name_of(kind_) + " runs no Xwayland here");
    environment.set("DISPLAY", x_display_)
        .set("XDG_RUNTIME_DIR", runtime_dir_.string())
        .unset("WAYLAND_DISPLAY")
        .unset("SDL_VIDEODRIVER");
    // Removed where no file is needed, so that a value already in the caller's environment does
    // not stay behind.
    if (xauthority_.empty()) environment.unset("XAUTHORITY");
    else environment.set("XAUTHORITY", xauthority_.string());
}

// Can be called again, as the destructor does after a test's own kill(): process_ is kept, and
// once it no longer runs only its group is searched for what is left.
void Compositor::kill() {
    if (!process_) return;
    // What it started is found first, while the compositor still holds it as its own: once it dies, its
    // children belong to init.
    const bool running = process_->running();
    const std::vector<pid_t> started = started_by(process_->pid(), !running);
    if (running) ::kill(process_->pid(), SIGKILL);
    // A process that ended since the table was read makes this fail with ESRCH, which is ignored.
    for (const pid_t pid : started) ::kill(pid, SIGKILL);
    process_->kill();
}

std::string Compositor::log() const {
    std::string text = file_text(log_);
    // weston's own log is joined by what was printed on standard error. For mutter both are the
    // same file, which would otherwise appear twice.
    if (log_ != dir_ / "compositor.err") text += file_text(dir_ / "compositor.err");
    // The tail says why it failed; the start is the same every run.
    constexpr std::size_t k_shown = 4000;
    // A text of 5000 bytes loses its first 1000 and gets "..." in front.
    return text.size() > k_shown ? "..." + text.substr(text.size() - k_shown) : text;
}

// --- XwaylandClient ---

XwaylandClient::XwaylandClient(const Compositor& compositor) {
    // A window that goes between two requests is counted, not fatal as with Xlib's own handler.
    count_x_errors();
    // Xlib reads the authority file's name from the environment as it connects.
    const char* previous = std::getenv("XAUTHORITY");
    // Copied, because getenv's pointer leads into the environment and may not survive the setenv
    // or unsetenv below.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    if (compositor.xauthority().empty()) unsetenv("XAUTHORITY");
    else setenv("XAUTHORITY", compositor.xauthority().c_str(), 1);
    display_ = XOpenDisplay(compositor.x_display().c_str());
    // Put back before the connection is checked, so the process's environment is restored even if
    // connecting failed.
    if (saved) setenv("XAUTHORITY", saved->c_str(), 1);
    else unsetenv("XAUTHORITY");
    if (!display_)
        fail("cannot connect to the Xwayland of " + name_of(compositor.kind()) + " on " + compositor.x_display() +
             ": " + compositor.log());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) fail("the Xwayland has no XTest");
    wait_for_window_manager(compositor);
}

// An Xwayland is started by its first client, and the compositor's window manager connects to it only after: a
// game started at once could map its window before any manager is there to make it fullscreen. The harness waits
// for the manager, which names its own window on the root and on itself.
void XwaylandClient::wait_for_window_manager(const Compositor& compositor) {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const auto checked_window = [&](Window on) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Taken before the request, so an error it raises, such as BadWindow for a window that has
        // gone, shows as a changed count after the XSync.
        const int errors = x_error_count();
        const int got =
            XGetWindowProperty(display_, on, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
        std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
        XSync(display_, False);
        if (got != Success || errors != x_error_count() || format != 32 || items != 1 || !data) return None;
        // Xlib hands over items of format 32 as longs, 8 bytes each on 64-bit Linux, so they are
        // read as Window and not as a 32-bit integer.
        return *reinterpret_cast<const Window*>(data);
    };
    const bool ready = wait_until(
        [&] {
            // Both must agree: a property left on the root by a manager that has gone names a
            // window that is missing or does not name itself.
            const Window named = checked_window(DefaultRootWindow(display_));
            return named != None && checked_window(named) == named;
        },
        10s, 5ms);
    if (!ready) fail("the window manager of " + name_of(compositor.kind()) + " never came: " + compositor.log());
}

XwaylandClient::~XwaylandClient() {
    if (display_) XCloseDisplay(display_);
}

Window XwaylandClient::wait_for_window(const std::string& title, Game& game, Clock::duration timeout) {
    Window found = 0;
    const bool seen = wait_until(
        [&] {
            // Each poll walks the whole tree anew from the root, level by level, so of two windows
            // with the title the one nearer the root is found.
            std::deque<Window> next{DefaultRootWindow(display_)};
            while (!next.empty()) {
                const Window window = next.front();
                next.pop_front();
                Window root = 0, parent = 0, *children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(display_, window, &root, &parent, &children, &count)) continue;
                std::unique_ptr<Window, XFreeDeleter> owned(children);
                for (unsigned i = 0; i < count; ++i) {
                    const int errors = x_error_count();
                    XWindowAttributes attributes;
                    // Windows below one that is not viewable cannot be viewable either, so its
                    // whole branch is left out.
                    if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                        continue;
                    const std::string name = window_title(display_, children[i]);
                    XSync(display_, False);
                    // The window went away while it was read; the walk goes on with its siblings.
                    if (errors != x_error_count()) continue;
                    if (name == title) {
                        found = children[i];
                        return true;
                    }
                    next.push_back(children[i]);
                }
            }
            return !game.running();
        },
        timeout, 5ms);
    // seen is also true when the game ended, so only found tells whether there is a window.
    if (!found) {
        std::string reason = "no window \"" + title + "\" appeared";
        if (!game.running()) reason += "; the game ended: " + game.stderr_text();
        else if (!seen) reason += " in time";
        fail(reason);
    }
    return found;
}

bool XwaylandClient::window_exists(Window window) {
    // Brings in the errors of earlier requests before the count is taken, so they are not blamed
    // on this window.
    XSync(display_, False);
    const int errors = x_error_count();
    XWindowAttributes attributes;
    const Status got = XGetWindowAttributes(display_, window, &attributes);
    XSync(display_, False);
    return got && errors == x_error_count();
}

Box XwaylandClient::box(Window window) {
    XSync(display_, False);
    const int errors = x_error_count();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) fail("the window is gone");
    Box box;
    box.width = attributes.width;
    box.height = attributes.height;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a manager's frame. A
    // window at 5,30 inside a borderless frame at 100,50 is thus reported at 105,80.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &box.x, &box.y, &child);
    XSync(display_, False);
    if (errors != x_error_count()) fail("the window went away while it was read");
    return box;
}

std::vector<std::string> XwaylandClient::net_wm_state(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> states;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), 0, 1024, False, XA_ATOM,
                           &type, &format, &items, &after, &data) != Success)
        return states;
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // A window without the property gives format 0, so no states and a failed request both end as
    // an empty list.
    if (format != 32 || !data) return states;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items; ++i) {
        std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display_, atoms[i]));
        if (name) states.emplace_back(name.get());
    }
    return states;
}

bool XwaylandClient::has_focus(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // A compositor with no seat activates no window, and its Xwayland's focus stays PointerRoot: the keys go to
    // the window under the pointer.
    if (focus == PointerRoot) {
        Window root = 0, child = 0;
        int root_x = 0, root_y = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x, &y, &mask))
            return false;
        // XQueryPointer names only the direct child under the pointer, so it is asked again from
        // window to window until there is none below; focus ends on the deepest. Over the bare
        // root it is None, and the answer is false.
        focus = child;
        for (Window below = child; below != None;) {
            focus = below;
            const int errors = x_error_count();
            if (!XQueryPointer(display_, focus, &root, &below, &root_x, &root_y, &x, &y, &mask)) return false;
            XSync(display_, False);
            if (errors != x_error_count()) return false;
        }
    }
    // The focus may stand on a window inside the game's (or be None, which is no window).
    for (Window at = focus; at != None && at != PointerRoot;) {
        if (at == window) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        const int errors = x_error_count();
        if (!XQueryTree(display_, at, &root, &parent, &children, &count)) return false;
        XFree(children);
        XSync(display_, False);
        // Having climbed to the root without meeting the window, the focus lies elsewhere.
        if (errors != x_error_count() || at == root) return false;
        at = parent;
    }
    return false;
}

Image XwaylandClient::image(Window window) {
    // Fails if the window is gone. Should it shrink before the pixels are read, the larger area
    // asked for is an X error, caught below.
    const Box size = box(window);
    // XDestroyImage is a macro and cannot be passed as a deleter itself.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const int errors = x_error_count();
    std::unique_ptr<XImage, decltype(destroy)> picture(
        XGetImage(display_, window, 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                  AllPlanes, ZPixmap),
        destroy);
    XSync(display_, False);
    if (!picture || errors != x_error_count()) fail("cannot read the window's pixels");
    const unsigned long masks[3] = {picture->red_mask, picture->green_mask, picture->blue_mask};
    // Moved down to bit 0, an 8-bit channel's mask is 0xFF; a 10-bit one gives 0x3FF and is
    // refused.
    for (const unsigned long mask : masks)
        if (mask >> shift_of(mask) != 0xFF) fail("the Xwayland's visual is not one of 8-bit channels");
    Image shot;
    shot.width = size.width;
    shot.height = size.height;
    shot.pixels.resize(static_cast<std::size_t>(size.width) * size.height);
    // The usual 24-bit visual holds its pixels as 0xRRGGBB words already: copied row by row.
    if (picture->bits_per_pixel == 32 && picture->byte_order == LSBFirst && masks[0] == 0xFF0000 &&
        masks[1] == 0xFF00 && masks[2] == 0xFF) {
        for (int y = 0; y < size.height; ++y) {
            // Rows are found by bytes_per_line, since a row may be padded beyond its pixels.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(picture->data + static_cast<long>(y) * picture->bytes_per_line);
            std::uint32_t* to = shot.pixels.data() + static_cast<std::size_t>(y) * size.width;
            // The fourth byte of the word is no colour and is cleared, so pixels can be compared
            // as plain numbers.
            for (int x = 0; x < size.width; ++x) to[x] = row[x] & 0xFFFFFF;
        }
        return shot;
    }
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Any other layout goes channel by channel. With red in the lowest byte and blue in
            // the third, raw 0x332211 becomes 0x112233.
            const unsigned long raw = XGetPixel(picture.get(), x, y);
            std::uint32_t rgb = 0;
            for (int channel = 0; channel < 3; ++channel)
                rgb |= static_cast<std::uint32_t>((raw & masks[channel]) >> shift_of(masks[channel]))
                       << (16 - 8 * channel);
            shot.pixels[static_cast<std::size_t>(y) * size.width + x] = rgb;
        }
    }
    return shot;
}

// Coordinates are the root's, not a window's. The XSync returns once the server has handled the
// motion, so a click after it lands there.
void XwaylandClient::move_pointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

// Goes to whatever is under the pointer, so move_pointer comes first.
void XwaylandClient::click(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display_, False);
}

// Each key is released before the next is pressed, so a list cannot make a combination. Words are
// Xlib's keysym names: "Escape", not "Esc".
void XwaylandClient::key(const std::string& keys) {
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        const KeySym symbol = XStringToKeysym(word.c_str());
        // Keycode 0 stands for no key. Only the key is looked up and no modifier is pressed, so
        // "A" sends the same as "a".
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
        if (code == 0) fail("the Xwayland's keyboard has no key " + word);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    XSync(display_, False);
}

}  // namespace e2e
