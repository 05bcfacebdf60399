// The game's window under real window managers, each with its panel: fullscreen on the primary monitor, over the
// panels there, out of the taskbar, and played and quit there as on a bare server. With two monitors the other
// one is left as it was.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/pictures.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"
#include "tests/e2e/window_manager.h"

namespace {

using namespace std::chrono_literals;

struct Case {
    e2e::DesktopKind desktop;
    bool two_monitors = false;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.desktop.name << (c.two_monitors ? " on two monitors" : " on one screen");
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
    return info.param.desktop.name + (info.param.two_monitors ? "_two_monitors" : "_one_screen");
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool covers(const e2e::Box& outer, const e2e::Box& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

e2e::Box shifted(e2e::Box box, const e2e::Box& by) {
    box.x += by.x;
    box.y += by.y;
    return box;
}

std::unique_ptr<e2e::Session> session_for(const Case& c) {
    if (!c.two_monitors) return std::make_unique<e2e::Session>(e2e::ScreenSize{1366, 768, 24});
    return std::make_unique<e2e::Session>(e2e::root_size(e2e::k_two_monitors), e2e::xorg_with(e2e::k_two_monitors));
}

class FullscreenUnderWindowManager : public testing::TestWithParam<Case> {};

TEST_P(FullscreenUnderWindowManager, CoversThePrimaryMonitorAndItsPanelsAndPlaysThere) {
    const std::unique_ptr<e2e::Session> session_owned = session_for(GetParam());
    e2e::Session& session = *session_owned;
    // The monitors as the server has them: with one screen, the screen is the one monitor.
    std::vector<e2e::Monitor> monitors{{"screen", {0, 0, session.size().width, session.size().height}, true}};
    if (GetParam().two_monitors) {
        monitors = e2e::monitors(session);
        ASSERT_EQ(monitors.size(), e2e::k_two_monitors.size()) << "the server did not make the monitors";
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            EXPECT_EQ(monitors[i].output, e2e::k_two_monitors[i].output);
            EXPECT_EQ(monitors[i].box.x, e2e::k_two_monitors[i].box.x);
            EXPECT_EQ(monitors[i].box.width, e2e::k_two_monitors[i].box.width);
            EXPECT_EQ(monitors[i].primary, e2e::k_two_monitors[i].primary);
        }
    }
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
    ASSERT_NE(primary, monitors.end());
    const e2e::Box monitor = primary->box;
    const e2e::ScreenSize rules{monitor.width, monitor.height, 24};

    const e2e::Desktop desktop(session, GetParam().desktop);
    std::vector<e2e::Image> others_before;
    for (const e2e::Monitor& other : monitors)
        if (!other.primary) others_before.push_back(session.screenshot(other.box));
    const auto on_primary = [&](const e2e::Panel& panel) { return covers(monitor, panel.box); };
    ASSERT_TRUE(std::any_of(desktop.panels().begin(), desktop.panels().end(), on_primary))
        << "no panel on the primary monitor";

    // The ship starts clear of the aliens' columns: the game lasts until the second mothership's run.
    const int start_x = e2e::pointer_x_clear_of_aliens(rules, monitor.width / 2);
    session.move_pointer(monitor.x + start_x, monitor.y + monitor.height / 2);
    e2e::Game& game = session.start_game();
    const Window window = e2e::wait_for_client(session, "Korvane");

    // The window manager has made it fullscreen: its geometry is the primary monitor's, exactly. A window that
    // never gets there is looked at as it last was, before the game ends and takes it away.
    e2e::WindowInfo info;
    const bool fullscreen = e2e::wait_until(
        [&] {
            game.pause();
            info = session.window_info(window);
            const bool there = info.x == monitor.x && info.y == monitor.y && info.width == monitor.width &&
                               info.height == monitor.height && has(info.net_wm_state, "_NET_WM_STATE_FULLSCREEN");
            if (!there) game.resume();
            return there;
        },
        5s, 10ms);
    if (!fullscreen) game.pause();
    EXPECT_EQ(info.x, monitor.x);
    EXPECT_EQ(info.y, monitor.y);
    EXPECT_EQ(info.width, monitor.width);
    EXPECT_EQ(info.height, monitor.height);
    // The state as the window manager keeps it, which taskbars and pagers read: no button, no thumbnail.
    EXPECT_TRUE(has(info.net_wm_state, "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_TRUE(has(info.net_wm_state, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(has(info.net_wm_state, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_FALSE(has(info.net_wm_state, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_FALSE(has(info.net_wm_state, "_NET_WM_STATE_ABOVE"));

    // Over the panels of the primary monitor only the game's black shows, and the stars' snow: at the start
    // nothing else of the game comes down that low.
    const e2e::Image shot = session.screenshot();
    shot.save_ppm(session.dir() / "under_window_manager.ppm");
    const std::uint32_t snow = shot.as_shown(0xFFFAFA);
    for (const e2e::Panel& panel : desktop.panels()) {
        if (!on_primary(panel)) continue;
        const e2e::Image part = shot.crop(panel.box);
        const int shown = static_cast<int>(std::count_if(part.pixels.begin(), part.pixels.end(),
                                                         [&](auto pixel) { return pixel != 0 && pixel != snow; }));
        EXPECT_EQ(shown, 0) << "pixels of the panel at " << panel.box.x << ", " << panel.box.y << " still show";
    }
    // The other monitor shows what it showed before the game, its panels included.
    std::size_t other_index = 0;
    for (const e2e::Monitor& other : monitors) {
        if (other.primary) continue;
        const e2e::Image now = shot.crop(other.box);
        EXPECT_TRUE(now.pixels == others_before[other_index++].pixels) << other.output << " changed";
    }

    // The pointer steers the ship, in the window's own coordinates.
    const int steer_x = e2e::pointer_x_clear_of_aliens(rules, monitor.width / 4);
    session.move_pointer(monitor.x + steer_x, monitor.y + monitor.height / 2);
    game.resume();
    const e2e::Box ship = shifted(e2e::ship_box(rules, steer_x), monitor);
    session.screenshot_when([&](e2e::Session& s) { return s.screenshot(ship).pixels == game::ship_picture().pixels; });

    // The window manager has given the window the keyboard, and F1 quits.
    session.wait_for_focus(window);
    session.quit_with_f1();
    const std::optional<e2e::ExitStatus> quit = game.wait_for_exit(10s);
    ASSERT_TRUE(quit) << "F1 did not end the game under " << GetParam().desktop.window_manager;
    EXPECT_EQ(quit->describe(), "exit status 0");
    EXPECT_EQ(game.stderr_text(), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullscreenUnderWindowManager,
                         testing::Values(Case{e2e::openbox_with_tint2(), false},
                                         Case{e2e::xfwm4_with_xfce4_panel(), false},
                                         Case{e2e::openbox_with_tint2(), true},
                                         Case{e2e::xfwm4_with_xfce4_panel(), true}),
                         case_name);

}  // namespace
