#pragma once
// The end-to-end harness: the build's real game binary in a real window, on an X server of the test's own.
//
//   e2e::Session session({1280, 720});            // a temporary folder and an Xvfb of that size and depth 24,
//                                                 // numbered by -displayfd: tests run in parallel and never
//                                                 // touch a display of the machine
//   session.cursor();                             // the pointer's picture and hot spot as the server shows it
//   session.cover(x, y, w, h); uncover(w);        // another window over the game, and gone again
//   session.resize_window(window, w, h);          // as a window manager would
//   session.move_pointer(499, 300);               // input through xdotool: move_pointer(x, y), click(button),
//   session.click(1);                             // key("F1"), key("shift+F1"), key("Escape Return"): one
//                                                 // after the other
//   e2e::Game& game = session.start_game();       // app/korvane with DISPLAY, SDL's disk audio into the folder
//                                                 // (audio.raw), KORVANE_NO_MESSAGE_BOX=1, XDG_DATA_DIRS a
//                                                 // folder of the session's; start_game(adjust,
//                                                 // e2e::fault_binary()) runs the build whose tick fails,
//                                                 // start_game(adjust, e2e::drive_folder_binary()) the one
//                                                 // whose sounds' drive is a folder of the test's
//   const Window window = session.wait_for_window("Korvane");  // mapped and named so; throws at the deadline;
//                                                 // wait_for_window("Korvane", 10s, window): another one
//   session.wait_for_focus(window);              // before sending keys: the keyboard goes to the window
//   const e2e::WindowInfo info = session.window_info(window);   // geometry, override-redirect, names, states,
//                                                               // Motif hints
//   const e2e::Image shot = session.screenshot();               // the root window's pixels as 0xRRGGBB, one
//                                                               // request: one instant of the game; a whole
//                                                               // 1280 x 720 screen in a few milliseconds
//   const e2e::Image first = session.screenshot_when(ship_shown);  // polls under a server grab: the picture
//                                                                  // of the instant the condition first held
//   game.pause(); game.resume();                  // SIGSTOP, SIGCONT: hold the game still while looking
//   const auto status = game.wait_for_exit(10s);  // nullopt at the deadline
//   game.stderr_lines();                          // what it wrote, line by line
//   session.kill_display();                       // the X server dies under the game
//   e2e::start_game(dir, environment);            // the game without a session, for runs with no display
//
// Every wait polls its condition against a deadline; nothing sleeps to synchronise. A helper that cannot do its
// job throws, which fails the test with the reason. The game, the Xvfb and the folder go when the session does,
// however the test ends; with KORVANE_E2E_KEEP set the folder stays (its path goes to standard error), with the
// screenshots the tests save there.
//
// What the tests know of the game's picture (where the ship, the aliens and the end label stand, what the stars
// look like) is in scene.h.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A helper that cannot do its job fails the test with the reason: it throws.
[[noreturn]] void fail(const std::string& what);

// X errors of the harness's connections, counted instead of ending the process as Xlib's own handler would: a
// window that goes away between two requests is part of a game ending. Xlib has one handler for the process, so
// every connection of the tests' counts into the one count; a reader compares it before and after its requests.
void count_x_errors();
int x_error_count();

// Frees what Xlib allocated, for std::unique_ptr.
struct XFreeDeleter {
    void operator()(void* data) const {
        if (data) XFree(data);
    }
};

// A file's whole text; empty where it cannot be read.
std::string file_text(const std::filesystem::path& path);

// Polls the condition every step until it holds (true) or the timeout has passed (false).
bool wait_until(const std::function<bool()>& condition, Clock::duration timeout, Clock::duration step = 2ms);

// The game binary of this build; KORVANE_BINARY overrides it.
std::filesystem::path game_binary();
// The test build of the game whose tick raises a runtime error after a few events (fault/subscript_fault.cpp).
std::filesystem::path fault_binary();
// The build of the game whose sounds' drive is the folder that KORVANE_DRIVE_FOLDER names
// (tools/drive_folder_game.cpp); KORVANE_DRIVE_FOLDER_BINARY overrides it.
std::filesystem::path drive_folder_binary();

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An environment for a child: this process's own, with changes.
class Environment {
public:
    Environment();
    Environment& set(const std::string& name, const std::string& value);
    Environment& unset(const std::string& name);
    std::vector<std::string> entries() const;

private:
    std::map<std::string, std::string> variables_;
};

struct ExitStatus {
    bool exited = false;  // by exit(), with code; otherwise killed by signal
    int code = 0;
    int signal = 0;
    bool core_dumped = false;
    std::string describe() const;
};

class Process {
public:
    // Starts argv[0] (looked up on PATH) with that environment, standard output and error into those files, and
    // fd 3 of the child given by fd3 when it is not -1.
    Process(const std::vector<std::string>& argv, const Environment& environment, const std::filesystem::path& out,
            const std::filesystem::path& err, int fd3 = -1);
    // Kills a child that is still running and reaps it.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    std::optional<ExitStatus> wait_for_exit(Clock::duration timeout);
    void send(int signal);
    void kill();

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

class Game {
public:
    Game(const std::vector<std::string>& argv, const Environment& environment, const std::filesystem::path& dir);

    pid_t pid() const { return process_.pid(); }
    bool running() { return process_.running(); }
    std::optional<ExitStatus> wait_for_exit(Clock::duration timeout) { return process_.wait_for_exit(timeout); }
    void pause();
    void resume();
    void kill() { process_.kill(); }

    std::string stderr_text() const;
    std::vector<std::string> stderr_lines() const;
    std::string stdout_text() const;

private:
    std::filesystem::path out_, err_;
    Process process_;
};

// The game in dir with this environment, as it is, with no display of its own.
std::unique_ptr<Game> start_game(const std::filesystem::path& dir, const Environment& environment);

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row-major
    // The 8-bit value of a channel of n bits, as the screen reads it back: n bits of each of red, green, blue.
    std::array<int, 3> channel_bits{8, 8, 8};

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The colour as this screen shows it: cut to its channel widths and read back.
    std::uint32_t as_shown(std::uint32_t rgb) const;
    Image crop(const Box& box) const;
    void save_ppm(const std::filesystem::path& path) const;
};

std::string colour_text(std::uint32_t rgb);

struct WindowInfo {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // on the root
    bool override_redirect = false;
    bool viewable = false;
    std::string wm_name;      // WM_NAME
    std::string net_wm_name;  // _NET_WM_NAME
    std::vector<std::string> net_wm_state;
    std::optional<std::array<long, 5>> motif_hints;  // flags, functions, decorations, input mode, status
};

// The pointer's picture as the server shows it: ARGB pixels, and the hot spot.
struct CursorImage {
    int width = 0, height = 0;
    int hot_x = 0, hot_y = 0;
    std::vector<std::uint32_t> argb;  // row-major
};

struct ScreenSize {
    int width = 1280;
    int height = 720;
    int depth = 24;
};
// As the tests' names and messages show a size: 1280x720x24.
void PrintTo(const ScreenSize& size, std::ostream* out);

// The ship's box at start, in pixels: Left 6960 twips, Top 2500 twips above the bottom edge, 70 x 55. The window
// appears under the pointer and the ship follows the pointer's x from the first event, so a test that wants the
// ship there puts the pointer over the box's centre before it starts the game.
Box ship_start_box(const ScreenSize& size);

bool any_lit(const Image& image);

// The command that becomes an X server other than the project's Xvfb, given the session's folder: it writes its
// display number and a newline to its fd 3 once it takes connections (as -displayfd 3 does).
using ServerCommand = std::function<std::vector<std::string>(const std::filesystem::path& dir)>;

class Session {
public:
    explicit Session(ScreenSize size = {});
    // A session on that server instead, whose root window is of that size.
    Session(ScreenSize size, const ServerCommand& server);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& display_name() const { return display_name_; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    const ScreenSize& size() const { return size_; }
    // The harness's own connection to the server.
    Display* display();

    // The game on this display; extra changes to its environment come last. Another build of it (a test build
    // with a fault) may stand in for the game's binary.
    Game& start_game(const std::function<void(Environment&)>& adjust = {},
                     const std::filesystem::path& binary = game_binary());
    Game& game();

    // The first viewable top-level window of that title other than `except`; throws at the deadline.
    Window wait_for_window(const std::string& title, Clock::duration timeout = 10s, Window except = 0);
    // Waits until the window has the keyboard focus, so that keys sent from then on reach it.
    void wait_for_focus(Window window, Clock::duration timeout = 10s);
    WindowInfo window_info(Window window);
    bool window_exists(Window window);

    Image screenshot();
    Image screenshot(int x, int y, int width, int height);
    Image screenshot(const Box& box) { return screenshot(box.x, box.y, box.width, box.height); }
    // Polls with the server held still by a grab: the picture of the first instant the condition held, before
    // any other client draws again. Throws at the deadline.
    Image screenshot_when(const std::function<bool(Session&)>& condition, Clock::duration timeout = 10s);

    // The pointer's current picture, through the XFIXES extension.
    CursorImage cursor();

    // A plain white window of the harness's own, mapped above everything (it needs no window manager), and its
    // removal, which leaves what it covered exposed.
    Window cover(int x, int y, int width, int height);
    void uncover(Window window);
    // Resizes a window as a window manager would.
    void resize_window(Window window, int width, int height);

    void move_pointer(int x, int y);
    void click(int button);
    // Presses and releases each key of a list separated by spaces, in order; "shift+F1" holds the modifier.
    void key(const std::string& keys);
    // F1 pressed while the game is held still: the game then handles its pending input before any timer, so it
    // quits before a tick could end the game another way.
    void quit_with_f1();
    // Runs xdotool with these arguments on this display and waits for it.
    void xdotool(const std::vector<std::string>& arguments);

    // Kills the X server at once, as a crash would.
    void kill_display();

private:
    void start_server(const std::vector<std::string>& command);
    void close_display();

    ScreenSize size_;
    TempDir dir_;
    std::unique_ptr<Process> xvfb_;
    std::string display_name_;
    Display* display_ = nullptr;
    std::unique_ptr<Game> game_;
};

}  // namespace e2e
