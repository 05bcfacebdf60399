// The game's window on a real X server: where it stands, what it asks of a window manager, and what its first
// picture shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/pictures.h"
#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;

std::string size_name(const testing::TestParamInfo<e2e::ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
           std::to_string(info.param.depth);
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class WindowOnScreen : public testing::TestWithParam<e2e::ScreenSize> {};

TEST_P(WindowOnScreen, CoversTheScreenFullscreenWithoutFrameOrTaskbarButton) {
    e2e::Session session(GetParam());
    e2e::Game& game = session.start_game();
    const Window window = session.wait_for_window("Korvane");
    // Held still, the game cannot end and take its window away while it is looked at.
    game.pause();
    const e2e::WindowInfo info = session.window_info(window);

    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.y, 0);
    EXPECT_EQ(info.width, session.size().width);
    EXPECT_EQ(info.height, session.size().height);

    // No frame: the window asks every window manager for no decorations, and is an ordinary managed window.
    ASSERT_TRUE(info.motif_hints.has_value()) << "no _MOTIF_WM_HINTS";
    EXPECT_TRUE((*info.motif_hints)[0] & 2) << "the hints do not give the decorations";
    EXPECT_EQ((*info.motif_hints)[2], 0) << "decorations asked for";
    EXPECT_FALSE(info.override_redirect);

    // Out of the taskbar and the pager; neither maximized nor kept above other windows. The fullscreen state is
    // asked of a window manager, which a bare server lacks: the tests under window managers see it granted.
    EXPECT_TRUE(has(info.net_wm_state, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(has(info.net_wm_state, "_NET_WM_STATE_SKIP_PAGER"));
    for (const char* state : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_ABOVE"})
        EXPECT_FALSE(has(info.net_wm_state, state)) << state;
    EXPECT_EQ(info.net_wm_name, "Korvane");
    EXPECT_EQ(info.wm_name, "Korvane");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowOnScreen,
                         testing::Values(e2e::ScreenSize{1280, 720, 24}, e2e::ScreenSize{1920, 1080, 24}), size_name);

// Over the window the pointer is the game's own: black where the pointer image is opaque, clear elsewhere, with
// the arrow's tip as its hot spot.
TEST(WindowPointer, IsTheBlackArrowWithItsTipAsHotSpot) {
    e2e::Session session;
    session.move_pointer(session.size().width / 2, session.size().height / 2);
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");
    game.pause();

    const runtime::PointerImage& expected = game::pointer_image_32();
    const e2e::CursorImage cursor = session.cursor();
    ASSERT_EQ(cursor.width, expected.width);
    ASSERT_EQ(cursor.height, expected.height);
    EXPECT_EQ(cursor.hot_x, expected.hot_x);
    EXPECT_EQ(cursor.hot_y, expected.hot_y);
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t want = expected.is_opaque(x, y) ? 0xFF000000u : 0u;
            const std::uint32_t got = cursor.argb[static_cast<std::size_t>(y) * cursor.width + x];
            if (got != want && wrong++ < 5)
                ADD_FAILURE() << "pointer pixel " << x << ", " << y << ": " << std::hex << got;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class FirstPicture : public testing::TestWithParam<e2e::ScreenSize> {};

// The first picture with the ship in it: black everywhere else, but for the stars, single snow pixels, whose
// first frame may already have come. It is taken under a server grab the instant the ship shows, long before
// the first aliens come down from above the top edge.
TEST_P(FirstPicture, ShowsTheShipInItsPlaceOnBlack) {
    e2e::Session session(GetParam());
    const e2e::Box ship = e2e::ship_start_box(session.size());
    session.move_pointer(ship.x + ship.width / 2, session.size().height / 2);
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");
    const e2e::Image shot = session.screenshot_when([&](e2e::Session& s) { return e2e::any_lit(s.screenshot(ship)); });
    game.pause();
    shot.save_ppm(session.dir() / "first_picture.ppm");

    const std::uint32_t snow = shot.as_shown(0xFFFAFA);
    int lit_outside = 0;
    std::string first_outside;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.at(x, y);
            if (pixel == 0 || ship.holds(x, y) || pixel == snow) continue;
            if (lit_outside++ == 0)
                first_outside = e2e::colour_text(pixel) + " at " + std::to_string(x) + ", " + std::to_string(y);
        }
    }
    EXPECT_EQ(lit_outside, 0) << "pixels lit outside the ship's box, the first " << first_outside;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FirstPicture,
                         testing::Values(e2e::ScreenSize{1280, 720, 24}, e2e::ScreenSize{1920, 1080, 24},
                                         // 16 bits a pixel: the window's surface is not the frame's format
                                         e2e::ScreenSize{1280, 720, 16}),
                         size_name);

}  // namespace
