// A window manager that frames the game's window as a plain one instead of granting the fullscreen state the
// window was mapped with, as weston's now and then does: the game asks once more, and only once.
//
// The manager here is the test's own, run on the test's thread between its looks, so that what it was asked and
// when is known exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/e2e/harness.h"

#include <X11/Xatom.h>

namespace {

using namespace std::chrono_literals;

constexpr e2e::ScreenSize k_screen{1280, 720, 24};
constexpr int k_framed_at = 32;

struct StateRequest {
    long action = 0;  // 0 remove, 1 add, 2 toggle
    bool fullscreen = false;
    bool operator==(const StateRequest&) const = default;
};

void PrintTo(const StateRequest& request, std::ostream* out) {
    *out << (request.action == 0   ? "remove"
             : request.action == 1 ? "add"
                                   : "toggle")
         << (request.fullscreen ? " fullscreen" : " other");
}

class FramingManager {
public:
    // Grants fullscreen from the request numbered `granted_from` on (counted from 1), or never with 0.
    FramingManager(const e2e::Session& session, int granted_from) : granted_from_(granted_from) {
        display_ = XOpenDisplay(session.display_name().c_str());
        if (!display_) throw std::runtime_error("the manager cannot connect to " + session.display_name());
        const Window root = DefaultRootWindow(display_);
        state_ = XInternAtom(display_, "_NET_WM_STATE", False);
        fullscreen_ = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
        XSelectInput(display_, root, SubstructureRedirectMask | SubstructureNotifyMask);
        // The manager names its own window on the root and on that window, as EWMH managers do.
        const Window check = XCreateSimpleWindow(display_, root, -1, -1, 1, 1, 0, 0, 0);
        const Atom check_atom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window on : {root, check})
            XChangeProperty(display_, on, check_atom, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check), 1);
        const Atom supported[] = {state_, fullscreen_};
        XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(supported), 2);
        XSync(display_, False);
    }
    ~FramingManager() { XCloseDisplay(display_); }
    FramingManager(const FramingManager&) = delete;
    FramingManager& operator=(const FramingManager&) = delete;

    // Handles whatever has come.
    void pump() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapRequest) manage(event.xmaprequest.window);
            else if (event.type == ConfigureRequest) configure(event.xconfigurerequest);
            else if (event.type == ClientMessage && event.xclient.message_type == state_) state_request(event.xclient);
        }
        XSync(display_, False);
    }

    Window client() const { return client_; }
    const std::vector<StateRequest>& requests() const { return requests_; }

    bool fullscreen_granted() const { return granted_; }
    // Moves the client elsewhere, as a user dragging it would.
    void move_client(int x, int y) {
        XMoveWindow(display_, client_, x, y);
        XSync(display_, False);
    }

private:
    void manage(Window window) {
        client_ = window;
        // What the client named before mapping is the manager's to keep from now on: here, nothing granted.
        XDeleteProperty(display_, window, state_);
        XMapWindow(display_, window);
        XMoveWindow(display_, window, k_framed_at, k_framed_at);
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    }

    void configure(const XConfigureRequestEvent& request) {
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        // The place stays the manager's while the window is framed.
        const unsigned long mask =
            request.value_mask & (granted_ ? (CWX | CWY | CWWidth | CWHeight) : (CWWidth | CWHeight));
        XConfigureWindow(display_, request.window, static_cast<unsigned>(mask), &changes);
    }

    void state_request(const XClientMessageEvent& message) {
        const bool about_fullscreen =
            static_cast<Atom>(message.data.l[1]) == fullscreen_ || static_cast<Atom>(message.data.l[2]) == fullscreen_;
        requests_.push_back({message.data.l[0], about_fullscreen});
        if (!about_fullscreen || granted_from_ == 0 || static_cast<int>(requests_.size()) < granted_from_) return;
        if (message.data.l[0] == 0) return;
        granted_ = true;
        XChangeProperty(display_, message.window, state_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&fullscreen_), 1);
        XMoveResizeWindow(display_, message.window, 0, 0, k_screen.width, k_screen.height);
    }

    int granted_from_;
    Display* display_ = nullptr;
    Atom state_ = None, fullscreen_ = None;
    Window client_ = 0;
    std::vector<StateRequest> requests_;
    bool granted_ = false;
};

void quit_and_wait(e2e::Session& session, FramingManager& manager, e2e::Game& game) {
    session.key("F1");
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            manager.pump();
            return !game.running();
        },
        10s))
        << "the game did not end after F1";
    // Whatever the game sent before it ended has reached the manager.
    manager.pump();
}

constexpr StateRequest k_add{1, true};
constexpr StateRequest k_remove{0, true};

TEST(FramedWindow, AsksForFullscreenAgainAndIsGrantedIt) {
    e2e::Session session(k_screen);
    // The game's own request after mapping is dropped; the one after that is granted.
    FramingManager manager(session, 2);
    e2e::Game& game = session.start_game();
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            manager.pump();
            return manager.fullscreen_granted() || !game.running();
        },
        10s))
        << "the game never asked again; it asked: " << testing::PrintToString(manager.requests());
    ASSERT_TRUE(game.running()) << game.stderr_text();
    EXPECT_EQ(manager.requests(), (std::vector<StateRequest>{k_add, k_remove, k_add}));
    const e2e::WindowInfo info = session.window_info(manager.client());
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.y, 0);
    EXPECT_EQ(info.width, k_screen.width);
    EXPECT_EQ(info.height, k_screen.height);
    quit_and_wait(session, manager, game);
}

TEST(FramedWindow, AsksOnlyOnceOfAManagerThatNeverGrantsIt) {
    e2e::Session session(k_screen);
    FramingManager manager(session, 0);
    e2e::Game& game = session.start_game();
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            manager.pump();
            return manager.requests().size() >= 3 || !game.running();
        },
        10s))
        << "the game did not ask again; it asked: " << testing::PrintToString(manager.requests());
    // Moved again, as a user might move it: the game leaves the window where it was put.
    manager.move_client(k_framed_at + 8, k_framed_at + 8);
    const e2e::WindowInfo moved = session.window_info(manager.client());
    quit_and_wait(session, manager, game);
    // Its own request and the one asked again; a window that goes takes its states away, which is no asking.
    const std::vector<StateRequest>& requests = manager.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), k_add), 2) << testing::PrintToString(requests);
    EXPECT_EQ(moved.x, k_framed_at + 8);
}

}  // namespace
