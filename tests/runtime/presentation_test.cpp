// A paint presents only what changed: nothing when nothing changed, the changed pixels of a moved sprite's old
// and new places (where the place it left shows the background again), a set pixel, many set pixels, and the
// whole frame only when the screen has lost it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/form_fixture.h"

namespace {

using runtime_test::FormOnScreen;
using runtime_test::k_px;
using screen::Rect;

bool holds(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

Rect clipped(const Rect& r, int width, int height) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

TEST(Presentation, APaintWithNothingChangedPresentsNothing) {
    FormOnScreen f;
    const auto presents = f.screen.presents();
    f.sky.paint();
    // Writes that change nothing the screen shows: the same values again, a move within one pixel, a hidden
    // sprite's move.
    f.sky.player.Left = f.sky.player.Left;
    f.sky.player.Visible = true;
    f.sky.paint();
    f.sky.player.Left += 14;  // 6974 twips is still pixel 464
    f.sky.explosion.Left = 0;
    f.sky.paint();
    EXPECT_EQ(f.screen.presents(), presents);
    EXPECT_EQ(f.sky.presents(), presents);
}

// Moving one sprite presents rectangles that lie within its old and new places, none overlapping another, and
// bring the display every pixel that changed: afterwards it shows the frame.
TEST(Presentation, AMovedSpritePresentsWhatChangedWithinItsOldAndNewPlaces) {
    const struct {
        std::string name;
        std::function<void(game::SkyForm&)> show;
        std::function<void(game::SkyForm&)> move;
        Rect old_place, new_place;
    } cases[] = {
        {"ship far across",
         [](auto&) {},
         [](auto& s) { s.player.Left = 100 * k_px; },
         {464, 344, 70, 55},
         {100, 344, 70, 55}},
        {"ship by one pixel",
         [](auto&) {},
         [](auto& s) { s.player.Left += k_px; },
         {464, 344, 70, 55},
         {465, 344, 70, 55}},
        {"explosion partly off the left edge",
         [](auto& s) { s.explosion.Visible = true; },
         [](auto& s) { s.explosion.Left = -30 * k_px; },
         {440, 208, 70, 47},
         {-30, 208, 70, 47}},
        {"shot up the screen",
         [](auto& s) { s.bomb.Visible = true; },
         [](auto& s) { s.bomb.Top -= 50; },
         {632, 368, 1, 17},
         {632, 364, 1, 17}},
        {"mothership bomb down past the bottom",
         [](auto& s) { s.ufobomb.Visible = true; },
         [](auto& s) { s.ufobomb.Top = 830 * k_px; },
         {616, 208, 9, 33},
         {616, 830, 9, 33}},
        {"alien down by its drop",
         [](auto& s) {
             s.ufo1(0).Visible = true;
             s.ufo1(0).Top = 100 * k_px;
             s.ufo1(0).Left = 100 * k_px;
         },
         [](auto& s) { s.ufo1(0).Top += 35 * k_px; },
         {100, 100, 61, 59},
         {100, 135, 61, 59}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormOnScreen f;
        c.show(f.sky);
        f.sky.paint();
        f.screen.keep_display();
        const auto presents = f.screen.presents();
        c.move(f.sky);
        f.sky.paint();
        ASSERT_EQ(f.screen.presents(), presents + 1);
        const auto& rects = f.screen.last_presented();
        const Rect old_place = clipped(c.old_place, 1035, 844), new_place = clipped(c.new_place, 1035, 844);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    ASSERT_TRUE(holds(old_place, x, y) || holds(new_place, x, y)) << "presented " << x << ", " << y;
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_TRUE(screen::intersect(r, rects[j]).empty()) << "rectangles " << j << " and " << i;
        }
        for (int y = 0; y < 844; ++y)
            for (int x = 0; x < 1035; ++x)
                ASSERT_EQ(f.screen.displayed(x, y), f.screen.pixel(x, y)) << "not presented " << x << ", " << y;
    }
}

// A sprite hides the surface only where it lies: moved by a little or by much, either way, a sprite of one colour
// shows whole at its new place, and beside it the place it left shows the background again, to its last column.
TEST(Presentation, AMovedSpriteUncoversWhatItLeftOnEitherSide) {
    using runtime::RGB;
    const runtime::Picture yellow = runtime_test::solid_picture(70, 55, RGB(255, 255, 0));
    const struct {
        const char* name;
        int by;  // pixels to the right
    } moves[] = {{"one pixel right", 1},
                 {"one pixel left", -1},
                 {"half its width right", 35},
                 {"half its width left", -35},
                 {"far right", 200}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        FormOnScreen f(1035, 844, [&](game::SkyForm& sky) { sky.player.picture = &yellow; });
        f.screen.keep_display();
        const Rect old_place{464, 344, 70, 55};
        const Rect new_place{old_place.x + move.by, old_place.y, old_place.w, old_place.h};
        f.sky.player.Left += static_cast<float>(move.by) * k_px;
        f.sky.paint();
        const Rect both{std::min(old_place.x, new_place.x), old_place.y, old_place.w + std::abs(move.by), old_place.h};
        for (int y = both.y; y < both.y + both.h; ++y)
            for (int x = both.x; x < both.x + both.w; ++x)
                ASSERT_EQ(f.screen.displayed(x, y),
                          runtime::to_pixel(holds(new_place, x, y) ? RGB(255, 255, 0) : RGB(0, 0, 0)))
                    << x << ", " << y;
    }
}

TEST(Presentation, ASetPixelPresentsThatPixelAndALostScreenTheWholeFrame) {
    FormOnScreen f;
    f.sky.PSet(100 * k_px, 50 * k_px, runtime::RGB(255, 250, 250));
    f.sky.paint();
    EXPECT_EQ(f.screen.last_presented(), (std::vector<Rect>{{100, 50, 1, 1}}));

    f.sky.dispatch({screen::InputKind::Exposed});
    f.sky.paint();
    EXPECT_EQ(f.screen.last_presented(), (std::vector<Rect>{{0, 0, 1035, 844}}));
}

// Pixels set before one paint: squares that overlap but were set too far apart for their rectangles to be merged
// as they came, and more areas than a form keeps one by one: thousands of changes to two pixels far apart, and
// rows set pixel by pixel. The
// paint presents rectangles that overlap none another, little beside the pixels set, and afterwards the display
// shows what the whole frame composed afresh shows.
TEST(Presentation, PixelsSetBeforeOnePaintAllReachTheDisplayOnce) {
    using runtime::RGB;
    const struct {
        std::string name;
        std::function<void(game::SkyForm&)> draw;
        long most_presented;
    } cases[] = {
        {"overlapping squares set far apart in time",
         [](auto& s) {
             s.DrawWidth = 3;
             s.PSet(100 * k_px, 100 * k_px, RGB(255, 0, 0));
             s.DrawWidth = 1;
             for (int i = 0; i < 12; ++i)
                 s.PSet(static_cast<float>(300 + 50 * i) * k_px, static_cast<float>(400 + 20 * i) * k_px,
                        RGB(0, 255, 0));
             s.DrawWidth = 3;
             s.PSet(101 * k_px, 101 * k_px, RGB(0, 0, 255));
         },
         16 + 12},
        {"two pixels changed five thousand times",
         [](auto& s) {
             for (int i = 0; i < 5000; ++i) {
                 const auto colour = RGB(i % 256, 255 - i % 256, 128);
                 if (i % 2) s.PSet(50 * k_px, 50 * k_px, colour);
                 else s.PSet(900 * k_px, 700 * k_px, colour);
             }
         },
         2 * 4},  // each pixel within the four that the cover compares at a time
        {"five rows set pixel by pixel",
         [](auto& s) {
             for (int y = 200; y < 205; ++y)
                 for (int x = 0; x < 1035; ++x)
                     s.PSet(static_cast<float>(x) * k_px, static_cast<float>(y) * k_px, RGB(x % 256, y, 99));
         },
         5 * 1035},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormOnScreen f;
        f.sky.paint();
        f.screen.keep_display();
        c.draw(f.sky);
        f.sky.paint();
        const auto& rects = f.screen.last_presented();
        long presented = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            presented += static_cast<long>(rects[i].w) * rects[i].h;
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_TRUE(screen::intersect(rects[i], rects[j]).empty()) << "rectangles " << j << " and " << i;
        }
        EXPECT_LE(presented, c.most_presented);
        // The display shows what the whole frame composed afresh shows.
        std::vector<std::uint32_t> displayed;
        for (int y = 0; y < 844; ++y)
            for (int x = 0; x < 1035; ++x) displayed.push_back(f.screen.displayed(x, y));
        f.sky.dispatch({screen::InputKind::Exposed});
        f.sky.paint();
        for (int y = 0; y < 844; ++y)
            for (int x = 0; x < 1035; ++x)
                ASSERT_EQ(displayed[static_cast<std::size_t>(y) * 1035 + x], f.screen.pixel(x, y))
                    << "not presented " << x << ", " << y;
    }
}

}  // namespace
