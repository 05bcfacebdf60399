/*
 * Runs the game as a child process on an X server of its own and watches it from outside, through
 * Xlib, xdotool and the files its output goes to. A Session starts the server, learns its display
 * number over a pipe, passes it to the game in the environment and opens its own connection on
 * first use. The server, the game and xdotool all run as a Process, which stores the exit status
 * once the child is reaped and never touches the pid again. X errors are merely counted,
 * process-wide, so code reading a window that may vanish compares the count before and after.
 * Helpers throw through fail() when a wait or a call does not succeed.
 */
#include "tests/e2e/harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

void fail(const std::string& what) { throw std::runtime_error(what); }

namespace {

// Shared by all connections of the process and never reset, so callers compare two readings
// instead of testing for zero.
int x_errors = 0;
// Xlib's default handler ends the process on an error such as BadWindow; with this one the failed
// call returns and the test goes on. Xlib ignores the value returned.
int count_x_error(Display*, XErrorEvent*) {
    ++x_errors;
    return 0;
}

}  // namespace

void count_x_errors() { XSetErrorHandler(count_x_error); }

int x_error_count() { return x_errors; }

// A file that cannot be opened gives an empty string, so a log may be asked for before it exists.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// The bytes belong to Xlib and go back through XFreeDeleter. A property the window does not have
// keeps type None, format 0 and no items.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// X counts the length in 32-bit units, so 1 << 16 allows 262144 bytes; anything longer is cut
// there, as `after` is not looked at. A failed request gives an empty Property.
Property read_property(Display* display, Window window, const char* name) {
    Property property;
    const Atom atom = XInternAtom(display, name, False);
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 1 << 16, False, AnyPropertyType, &property.type, &property.format,
                           &property.items, &after, &data) != Success)
        return {};
    property.data.reset(data);
    return property;
}

// Only properties of 8-bit items are text. The length comes from the item count, not from a
// terminating zero, and the bytes are handed on without any conversion.
std::string text_property(Display* display, Window window, const char* name) {
    const Property property = read_property(display, window, name);
    if (property.format != 8 || !property.data) return {};
    return std::string(reinterpret_cast<const char*>(property.data.get()), property.items);
}

// The width of a colour channel: the green mask 0x07E0 of a 16-bit screen gives 6.
int bits_of(unsigned long mask) {
    int bits = 0;
    for (; mask; mask >>= 1) bits += static_cast<int>(mask & 1);
    return bits;
}

// How far a channel sits above bit 0: 0x07E0 gives 5. An empty mask is answered first, since the
// loop below would never find a set bit in it.
int shift_of(unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A channel of n bits, read back as 8: the n bits repeated down to the low ones, as screens widen them.
int widen(unsigned value, int bits) {
    // Wider channels keep their top 8 bits: 1023 of 10 bits becomes 255.
    if (bits >= 8) return static_cast<int>(value >> (bits - 8));
    // With 5 bits, 16 is repeated once to 16 * 32 + 16 = 528, which fills 10 bits; dropping the
    // lowest 2 gives 132. Full intensity, 31, comes out as 255 the same way. The loop advances by
    // `bits`, which must therefore be at least 1.
    unsigned wide = 0;
    for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
    const int total = ((8 + bits - 1) / bits) * bits;
    return static_cast<int>(wide >> (total - 8));
}

}  // namespace

// The condition is tested before the deadline, so it runs at least once even with no time to wait,
// and once more after the last sleep. The call can overrun the timeout by a step and by the time
// the condition itself takes.
bool wait_until(const std::function<bool()>& condition, Clock::duration timeout, Clock::duration step) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

// The environment variable wins over the path compiled in; set but empty, it counts as unset.
fs::path game_binary() {
    if (const char* path = std::getenv("KORVANE_BINARY"); path && *path) return path;
    return KORVANE_GAME_BINARY;
}

fs::path fault_binary() { return KORVANE_FAULT_BINARY; }

fs::path drive_folder_binary() {
    if (const char* path = std::getenv("KORVANE_DRIVE_FOLDER_BINARY"); path && *path) return path;
    return KORVANE_DRIVE_FOLDER_BINARY;
}

// --- TempDir ---

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a string it may
    // change, and the path is taken only afterwards.
    std::string pattern = (fs::temp_directory_path() / "korvane-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    path_ = pattern;
}

TempDir::~TempDir() {
    // The variable's presence is enough, whatever its value; the folder with the logs then stays
    // for a look after the run.
    if (std::getenv("KORVANE_E2E_KEEP")) {
        std::cerr << "e2e: kept " << path_.string() << std::endl;
        return;
    }
    // The overload with an error code does not throw when a file cannot be removed, which a
    // destructor must not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// --- Environment ---

Environment::Environment() {
    // Starts from a copy of the test's own environment, so later changes affect the child alone.
    // The split is at the first equals sign: A=b=c gives the name A and the value b=c.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables_[text.substr(0, equals)] = text.substr(equals + 1);
    }
}

Environment& Environment::set(const std::string& name, const std::string& value) {
    variables_[name] = value;
    return *this;
}

Environment& Environment::unset(const std::string& name) {
    variables_.erase(name);
    return *this;
}

std::vector<std::string> Environment::entries() const {
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables_) entries.push_back(name + "=" + value);
    return entries;
}

// --- Process ---

std::string ExitStatus::describe() const {
    if (exited) return "exit status " + std::to_string(code);
    return "killed by signal " + std::to_string(signal) + (core_dumped ? " (core dumped)" : "");
}

// Starts the child with its output in files, emptied at each start. When `fd3` is not -1, the
// child finds that descriptor as its number 3.
Process::Process(const std::vector<std::string>& argv, const Environment& environment, const fs::path& out,
                 const fs::path& err, int fd3) {
    // posix_spawnp wants arrays of pointers ended by a null. They point into `argv` and `entries`,
    // so both must stay alive and unchanged until the child has been started.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> entries = environment.entries();
    std::vector<char*> env;
    for (const auto& entry : entries) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd3 != -1) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    // The child starts in a process group of its own, so a signal for it reaches nothing of the test's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int result = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (result != 0) fail("cannot start " + argv[0] + ": " + std::strerror(result));
}

// A Process that goes out of scope leaves neither a running child nor a zombie.
Process::~Process() { kill(); }

// Asking also reaps: the first call that finds the child ended stores its status, and later calls
// answer from that. The pid is not used afterwards, because the system may give it to another
// process.
bool Process::running() {
    if (status_) return false;
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == 0) return true;
    // Filled in only if waitpid names our child. If waitpid fails, the status stays as constructed
    // and the process still counts as ended.
    ExitStatus status;
    if (done == pid_) {
        status.exited = WIFEXITED(raw);
        status.code = status.exited ? WEXITSTATUS(raw) : 0;
        status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        status.core_dumped = WIFSIGNALED(raw) && WCOREDUMP(raw);
    }
    status_ = status;
    return false;
}

// Gives nothing if the child still runs at the timeout, and leaves it running; the caller decides
// whether to kill it.
std::optional<ExitStatus> Process::wait_for_exit(Clock::duration timeout) {
    if (!wait_until([&] { return !running(); }, timeout)) return std::nullopt;
    return status_;
}

// running() comes first so that an ended child is noticed and its pid left alone. One that ends
// right after the check stays a zombie, holding its pid, until it is reaped.
void Process::send(int signal) {
    if (running()) ::kill(pid_, signal);
}

void Process::kill() {
    // Without a started child there is nothing to signal, and kill() with 0 or a negative number
    // would address whole process groups.
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGKILL);
    // Waits without a limit, which SIGKILL allows because it ends even a process that pause() has
    // stopped.
    int raw = 0;
    waitpid(pid_, &raw, 0);
    // Recorded without reading `raw`. A test that wants the child's own exit status has to ask
    // running() or wait_for_exit() before this.
    status_ = ExitStatus{false, 0, SIGKILL, false};
}

// --- Game ---

Game::Game(const std::vector<std::string>& argv, const Environment& environment, const fs::path& dir)
    : out_(dir / "game.out"), err_(dir / "game.err"), process_(argv, environment, out_, err_) {}

void Game::pause() {
    process_.send(SIGSTOP);
    // Stopped only once the kernel says so: what the test then sees cannot change under it.
    const bool stopped = wait_until(
        [&] {
            // The file begins with pid, name in brackets and state, which three reads split at
            // spaces, so the name itself must not contain one. If the game is gone, the file
            // cannot be read and the wait ends as well.
            std::ifstream stat("/proc/" + std::to_string(process_.pid()) + "/stat");
            std::string pid, name, state;
            stat >> pid >> name >> state;
            return state == "T" || state == "t" || !stat;
        },
        10s);
    if (!stopped) fail("the game did not stop");
}

void Game::resume() { process_.send(SIGCONT); }

std::string Game::stderr_text() const { return file_text(err_); }
std::string Game::stdout_text() const { return file_text(out_); }

std::vector<std::string> Game::stderr_lines() const {
    std::vector<std::string> lines;
    std::istringstream text(stderr_text());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::unique_ptr<Game> start_game(const fs::path& dir, const Environment& environment) {
    return std::make_unique<Game>(std::vector<std::string>{game_binary().string()}, environment, dir);
}

// --- Image ---

std::uint32_t Image::as_shown(std::uint32_t rgb) const {
    // Takes 0xRRGGBB through the same loss a screenshot goes through, so that pixels can be
    // compared for equality. On a 5-bit channel 128 is cut to 128 >> 3 = 16 and widened to 132.
    std::uint32_t shown = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 16 - 8 * channel;
        const unsigned value = (rgb >> shift) & 0xFF;
        const int bits = channel_bits[channel];
        // A channel of 8 bits or more loses nothing here. The width passed to widen() is then held
        // at 8, or it would shift an 8-bit value down once more.
        const unsigned cut = bits >= 8 ? value : value >> (8 - bits);
        shown |= static_cast<std::uint32_t>(widen(cut, std::min(bits, 8))) << shift;
    }
    return shown;
}

// The box must lie within the picture. Pixels are appended row by row from the top, the order
// screenshot() stores them in, and the channel widths go along so that as_shown() works on the
// part too.
Image Image::crop(const Box& box) const {
    Image part;
    part.width = box.width;
    part.height = box.height;
    part.channel_bits = channel_bits;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) part.pixels.push_back(at(x, y));
    return part;
}

void Image::save_ppm(const fs::path& path) const {
    std::ofstream out(path, std::ios::binary);
    // Binary PPM: a short text header, then three bytes per pixel, red first, starting at the top
    // row.
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const std::uint32_t pixel : pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

std::string colour_text(std::uint32_t rgb) {
    return "(" + std::to_string((rgb >> 16) & 0xFF) + ", " + std::to_string((rgb >> 8) & 0xFF) + ", " +
           std::to_string(rgb & 0xFF) + ")";
}

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height << "x" << size.depth;
}

// Positions are in twips, 15 to a pixel, and the divisions drop the fraction. On a screen 720 high
// this gives x = 464 and y = (10800 - 2500) / 15 = 553; x is the same on every screen.
Box ship_start_box(const ScreenSize& size) { return {6960 / 15, (size.height * 15 - 2500) / 15, 70, 55}; }

bool any_lit(const Image& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t pixel) { return pixel != 0; });
}

// --- Session ---

Session::Session(ScreenSize size) : size_(size) {
    count_x_errors();
    // After the command text, bash takes the next words as $0 and $1, so the script's path and a
    // screen such as 1280x720x24 reach it without being quoted into the text. The 3 is the
    // descriptor start_server() listens on.
    const std::string screen =
        std::to_string(size_.width) + "x" + std::to_string(size_.height) + "x" + std::to_string(size_.depth);
    // The project's one way of starting its X server (scripts/xvfb.sh), which becomes the server itself.
    start_server({"bash", "-c", ". \"$0\" && exec_xvfb \"$1\" 3", KORVANE_XVFB_SCRIPT, screen});
}

// The command is built from the session's folder and must write its display number and a newline
// to descriptor 3. `size` is taken on trust: whole-screen pictures are asked for in that size.
Session::Session(ScreenSize size, const ServerCommand& server) : size_(size) {
    count_x_errors();
    start_server(server(dir()));
}

Session::~Session() {
    // The order matters: the game goes while its server still runs, and our connection is closed
    // before the server ends, since Xlib would otherwise end the test process.
    game_.reset();
    close_display();
    if (xvfb_) {
        xvfb_->send(SIGTERM);
        // A server that does not leave within five seconds of SIGTERM is killed. After
        // kill_display() its status is already known and this returns at once.
        if (!xvfb_->wait_for_exit(5s)) xvfb_->kill();
    }
}

void Session::start_server(const std::vector<std::string>& command) {
    int pipe_ends[2];
    // Close-on-exec keeps both ends out of any child; only the copy made as descriptor 3 gets
    // through.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) fail("cannot make a pipe");
    // Above 3, so that moving it to the child's fd 3 is a real dup2, which clears close-on-exec.
    const int write_end = fcntl(pipe_ends[1], F_DUPFD_CLOEXEC, 10);
    close(pipe_ends[1]);
    const int read_end = pipe_ends[0];

    xvfb_ = std::make_unique<Process>(command, Environment(), dir() / "xvfb.out", dir() / "xvfb.err", write_end);
    // With our copy closed, the server holds the last write end. If it dies early, read() reports
    // the end of the pipe at once instead of the loop waiting out its 20 seconds.
    close(write_end);

    // The server writes its display number once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + 20s;
    // The number may come in pieces, so only the newline shows that it is whole. Timeout, error
    // and end of pipe all leave the loop, and the check after it tells them from success.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait{read_end, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        char chunk[32];
        const ssize_t got = read(read_end, chunk, sizeof chunk);
        if (got <= 0) break;
        number.append(chunk, static_cast<std::size_t>(got));
    }
    close(read_end);
    if (number.find('\n') == std::string::npos)
        fail("the X server gave no display number: " + file_text(dir() / "xvfb.err"));
    display_name_ = ":" + number.substr(0, number.find('\n'));
}

// Connects on first use and keeps the connection until close_display(); a later call would open a
// new one.
Display* Session::display() {
    if (!display_) {
        display_ = XOpenDisplay(display_name_.c_str());
        if (!display_) fail("cannot connect to " + display_name_);
    }
    return display_;
}

void Session::close_display() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
}

Game& Session::start_game(const std::function<void(Environment&)>& adjust, const fs::path& binary) {
    // Without WAYLAND_DISPLAY and SDL_VIDEODRIVER from the test's surroundings, SDL is not steered
    // away from this X server. The disk driver writes the sound to a file, so no sound device is
    // needed.
    Environment environment;
    environment.set("DISPLAY", display_name_)
        .unset("WAYLAND_DISPLAY")
        .unset("SDL_VIDEODRIVER")
        .set("SDL_AUDIODRIVER", "disk")
        .set("SDL_DISKAUDIOFILE", (dir() / "audio.raw").string())
        .set("KORVANE_NO_MESSAGE_BOX", "1")
        // The end's wave files are looked for in the system's data folders too: none of the machine's.
        .set("XDG_DATA_DIRS", (dir() / "system-data").string());
    // Runs after the defaults, so a test can override any of them.
    if (adjust) adjust(environment);
    // Starting again replaces the game, so a reference from an earlier call must not be used after
    // this.
    game_ = std::make_unique<Game>(std::vector<std::string>{binary.string()}, environment, dir());
    return *game_;
}

Game& Session::game() {
    if (!game_) fail("no game was started");
    return *game_;
}

bool Session::window_exists(Window window) {
    XWindowAttributes attributes;
    // Requests are sent without waiting, and their errors arrive later. This sync collects the
    // errors of earlier requests before the count is noted; the one after the query collects its
    // own.
    XSync(display(), False);
    const int errors = x_errors;
    const Status got = XGetWindowAttributes(display(), window, &attributes);
    XSync(display(), False);
    return got && errors == x_errors;
}

WindowInfo Session::window_info(Window window) {
    Display* x = display();
    XSync(x, False);
    const int errors = x_errors;
    WindowInfo info;
    info.id = window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes)) fail("the window is gone");
    info.width = attributes.width;
    info.height = attributes.height;
    info.override_redirect = attributes.override_redirect;
    info.viewable = attributes.map_state == IsViewable;
    Window child;
    // The attributes give a place relative to the parent, which may be a window manager's frame;
    // translating the corner 0, 0 gives the place on the screen.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &info.x, &info.y, &child);
    info.wm_name = text_property(x, window, "WM_NAME");
    info.net_wm_name = text_property(x, window, "_NET_WM_NAME");

    const Property state = read_property(x, window, "_NET_WM_STATE");
    // Xlib delivers 32-bit items as C longs, 8 bytes each on 64-bit systems, which is why the data
    // is read as Atom here and as long below.
    if (state.format == 32 && state.data) {
        const auto* atoms = reinterpret_cast<const Atom*>(state.data.get());
        for (unsigned long i = 0; i < state.items; ++i) {
            std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(x, atoms[i]));
            if (name) info.net_wm_state.emplace_back(name.get());
        }
    }
    const Property motif = read_property(x, window, "_MOTIF_WM_HINTS");
    // The five values are read only if all five are there; otherwise the hints stay as
    // constructed.
    if (motif.format == 32 && motif.items >= 5 && motif.data) {
        const auto* values = reinterpret_cast<const long*>(motif.data.get());
        info.motif_hints = std::array<long, 5>{values[0], values[1], values[2], values[3], values[4]};
    }
    XSync(x, False);
    // An error since the first sync means that some of the fields may not have been read, so no
    // half-filled answer is returned.
    if (errors != x_errors) fail("the window went away while it was read");
    return info;
}

// Looks at the root's direct children only, and the title must match exactly. `except` passes over
// one known window, so that a second one with the same title can be waited for.
Window Session::wait_for_window(const std::string& title, Clock::duration timeout, Window except) {
    Display* x = display();
    Window found = 0;
    const bool seen = wait_until(
        [&] {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
            std::unique_ptr<Window, XFreeDeleter> owned(children);
            for (unsigned i = 0; i < count; ++i) {
                if (children[i] == except) continue;
                XWindowAttributes attributes;
                // A window can vanish between being listed and being read. Such a one is passed
                // over, and the next round lists the children afresh.
                const int errors = x_errors;
                if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
                const std::string name = text_property(x, children[i], "_NET_WM_NAME");
                const std::string wm_name = name.empty() ? text_property(x, children[i], "WM_NAME") : name;
                XSync(x, False);
                if (errors == x_errors && wm_name == title) {
                    found = children[i];
                    return true;
                }
            }
            return false;
        },
        timeout);
    if (!seen) {
        std::string reason = "no window \"" + title + "\" appeared";
        if (game_ && !game_->running()) reason += "; the game ended: " + game_->stderr_text();
        fail(reason);
    }
    return found;
}

void Session::wait_for_focus(Window window, Clock::duration timeout) {
    const bool focused = wait_until(
        [&] {
            // Only the window itself counts: None and PointerRoot, which X may answer instead, do
            // not.
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display(), &focus, &revert);
            return focus == window;
        },
        timeout);
    if (!focused) fail("the window never had the keyboard focus");
}

Image Session::screenshot() { return screenshot(0, 0, size_.width, size_.height); }

// Reads the root window, so the picture holds whatever windows show there. The rectangle must lie
// on the screen, or X refuses it and this fails.
Image Session::screenshot(int left, int top, int width, int height) {
    Display* x = display();
    // XDestroyImage is a macro, so the deleter has to wrap it in a function.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                  AllPlanes, ZPixmap),
        destroy);
    if (!image) fail("cannot read the screen");
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    Image shot;
    shot.width = width;
    shot.height = height;
    for (int channel = 0; channel < 3; ++channel) shot.channel_bits[channel] = bits_of(masks[channel]);
    shot.pixels.resize(static_cast<std::size_t>(width) * height);
    // The usual 24-bit screen holds its pixels as 0xRRGGBB words already: copied row by row, a picture of the
    // whole screen takes a few milliseconds, fast enough to see every frame of the game.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && masks[0] == 0xFF0000 && masks[1] == 0xFF00 &&
        masks[2] == 0xFF) {
        for (int y = 0; y < height; ++y) {
            // Rows start bytes_per_line apart, which may be more than four bytes times the width.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
            std::uint32_t* to = shot.pixels.data() + static_cast<std::size_t>(y) * width;
            // The top byte carries no colour and is cleared, so that equal colours compare equal.
            for (int column = 0; column < width; ++column) to[column] = row[column] & 0xFFFFFF;
        }
        return shot;
    }
    // Other layouts go pixel by pixel, with XGetPixel sorting out byte order and depth. On a 5-6-5
    // screen 0xF800 has red 0xF800 >> 11 = 31, widened to 255, and becomes 0xFF0000.
    for (int y = 0; y < height; ++y) {
        for (int column = 0; column < width; ++column) {
            const unsigned long raw = XGetPixel(image.get(), column, y);
            std::uint32_t rgb = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned value = static_cast<unsigned>((raw & masks[channel]) >> shift_of(masks[channel]));
                rgb |= static_cast<std::uint32_t>(widen(value, shot.channel_bits[channel])) << (16 - 8 * channel);
            }
            shot.pixels[static_cast<std::size_t>(y) * width + column] = rgb;
        }
    }
    return shot;
}

// The grab holds back other clients' requests, so the condition and the picture see the same
// instant. The condition must use this session's own connection: an xdotool call inside it would
// wait for the held server until it timed out.
Image Session::screenshot_when(const std::function<bool(Session&)>& condition, Clock::duration timeout) {
    Display* x = display();
    std::optional<Image> shot;
    wait_until(
        [&] {
            XGrabServer(x);
            XSync(x, False);
            if (condition(*this)) shot = screenshot();
            XUngrabServer(x);
            // Sends the ungrab out now; left in Xlib's buffer, it would keep the game waiting
            // through the sleep between rounds.
            XSync(x, False);
            return shot.has_value();
        },
        timeout, 1ms);
    if (!shot) fail("the screen never showed what the test waited for");
    return *shot;
}

CursorImage Session::cursor() {
    std::unique_ptr<XFixesCursorImage, XFreeDeleter> image(XFixesGetCursorImage(display()));
    if (!image) fail("cannot read the pointer's picture");
    CursorImage cursor;
    cursor.width = image->width;
    cursor.height = image->height;
    cursor.hot_x = image->xhot;
    cursor.hot_y = image->yhot;
    // Xlib hands the 32-bit pixels over in longs.
    for (int i = 0; i < cursor.width * cursor.height; ++i)
        cursor.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    return cursor;
}

Window Session::cover(int x, int y, int width, int height) {
    Display* d = display();
    XSetWindowAttributes attributes{};
    // A window manager does not place or frame such a window, so it lands exactly where it was
    // asked for. It belongs to this connection and disappears when that closes.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window window =
        XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, window);
    XSync(d, False);
    return window;
}

void Session::uncover(Window window) {
    XDestroyWindow(display(), window);
    XSync(display(), False);
}

// The sync ensures only that the server has the request. Under a window manager the resize may be
// passed to it first, so a test should wait for the new size.
void Session::resize_window(Window window, int width, int height) {
    XResizeWindow(display(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display(), False);
}

// Returns once xdotool has ended, so its input has been sent, though the game may not have handled
// it yet. Each call overwrites the output files of the one before.
void Session::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Environment environment;
    environment.set("DISPLAY", display_name_);
    Process tool(argv, environment, dir() / "xdotool.out", dir() / "xdotool.err");
    const auto status = tool.wait_for_exit(10s);
    if (!status || !status->exited || status->code != 0)
        fail("xdotool failed (" + (status ? status->describe() : "still running") +
             "): " + file_text(dir() / "xdotool.err"));
}

void Session::move_pointer(int x, int y) { xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }
void Session::click(int button) { xdotool({"click", std::to_string(button)}); }
// Words are separate keys pressed in turn: "F1 Return" is two, while a combination such as ctrl+c
// stays one.
void Session::key(const std::string& keys) {
    std::vector<std::string> arguments{"key"};
    std::istringstream words(keys);
    for (std::string word; words >> word;) arguments.push_back(word);
    xdotool(arguments);
}

// The game is stopped while xdotool sends press and release, so it cannot react, or end, before
// xdotool is done; it finds both when it resumes.
void Session::quit_with_f1() {
    game().pause();
    key("F1");
    game().resume();
}

void Session::kill_display() {
    // Our own connection goes first: Xlib would end this process too when its server vanishes under it.
    close_display();
    // SIGKILL gives the server no chance to shut down in order, so the game simply loses its
    // connection.
    if (xvfb_) xvfb_->kill();
}

}  // namespace e2e
