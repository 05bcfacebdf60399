// The window's surface and the layers over it: what Point reads, what PSet writes, what a repaint takes away
// and what the composed image shows.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/pictures.h"
#include "tests/runtime/form_fixture.h"

namespace {

using runtime::Colour;
using runtime::RGB;
using runtime_test::FormOnScreen;
using runtime_test::k_px;

constexpr Colour k_black = 0;
constexpr Colour k_green = RGB(0, 255, 0);
constexpr Colour k_teal = RGB(0, 192, 192);
constexpr Colour k_snow = RGB(255, 250, 250);

// The twips at the middle of pixel (x, y).
float mid(int pixel) { return static_cast<float>(pixel) * k_px + 7; }

TEST(Surface, PointReadsTheShapesAndTheBackgroundAsExplicitColours) {
    FormOnScreen f;
    f.sky.bomb.Visible = true;     // 1 x 17 pixels at (632, 368)
    f.sky.ufobomb.Visible = true;  // 9 x 33 pixels at (616, 208)
    f.sky.paint();

    const struct {
        const char* where;
        float x, y;
        Colour expected;
    } cases[] = {
        {"bomb's top-left corner", 9480, 5520, k_green},
        {"bomb's middle", 9480 + 14.9f, 5520 + 8 * k_px, k_green},
        {"ufobomb's inside", mid(620), mid(224), k_teal},
        {"bare background", mid(10), mid(10), k_black},
        {"background under the shown ship", mid(470), mid(360), k_black},
        {"the last pixel", 15525 - 0.5f, 12660 - 0.5f, k_black},
        {"left of the surface", -0.5f, 100, -1},
        {"above the surface", 100, -0.01f, -1},
        {"far up and left", -15000, -15000, -1},
        {"right of the surface", 15525, 100, -1},
        {"below the surface", 100, 12660, -1},
        {"far beyond", 1.0e12f, 1.0e12f, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.sky.Point(c.x, c.y), c.expected) << c.where;
    }
    EXPECT_NE(f.sky.Point(mid(10), mid(10)), f.sky.BackColor) << "black, not the value of system colour 8";
}

TEST(Surface, TheBackgroundReadsAsTheColourItStandsFor) {
    const std::pair<Colour, Colour> cases[] = {
        {runtime::system_colours::window_text, RGB(0, 0, 0)},
        {runtime::system_colours::menu, RGB(212, 208, 200)},
        {RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    for (const auto& [back, reads] : cases) {
        const Colour colour = back;  // clang 14 captures no structured binding in a lambda
        FormOnScreen f(64, 48, [&](game::SkyForm& sky) { sky.BackColor = colour; });
        EXPECT_EQ(f.sky.Point(mid(30), mid(20)), reads);
        EXPECT_EQ(f.composed(30, 20), reads);
    }
}

TEST(Surface, PSetPaintsThePixelThatHoldsItsTwipsAndPointReadsItBack) {
    FormOnScreen f;
    const struct {
        float x, y;
        int px, py;  // floor(twips / 15)
    } cases[] = {
        {0, 0, 0, 0},   {14.99f, 14.99f, 0, 0},  // still pixel 0: the rule is floor, not rounding
        {15, 30, 1, 2}, {7.5f, 1000.2f, 0, 66}, {4567.8f, 3210.1f, 304, 214}, {15524.9f, 12659.9f, 1034, 843},
    };
    Colour colour = RGB(10, 20, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        colour += 0x010101;
        f.sky.PSet(c.x, c.y, colour);
        EXPECT_EQ(f.sky.Point(c.x, c.y), colour);
        EXPECT_EQ(f.sky.Point(static_cast<float>(c.px) * k_px, static_cast<float>(c.py) * k_px), colour)
            << "any twip of the pixel reads it";
        EXPECT_EQ(f.sky.surface_pixel(c.px, c.py), runtime::to_pixel(colour));
        f.sky.paint();
        EXPECT_EQ(f.composed(c.px, c.py), colour);
    }
    EXPECT_EQ(f.sky.Point(15, 15), k_black) << "14.99 twips is still pixel 0, so pixel (1, 1) was not painted";

    // Just outside the surface, a write changes nothing: -0.5 twips is pixel -1, not pixel 0.
    const Colour before = f.sky.Point(0, 30);
    f.sky.PSet(-0.5f, 30, RGB(255, 0, 0));
    f.sky.PSet(15525, 30, RGB(255, 0, 0));
    f.sky.PSet(30, 12660, RGB(255, 0, 0));
    EXPECT_EQ(f.sky.Point(0, 30), before);
    EXPECT_EQ(f.sky.Point(15524, 30), k_black);
    EXPECT_EQ(f.sky.Point(30, 12659), k_black);
}

// A shape is as many pixels wide as its twips make, rounded to the nearest pixel with halves up.
TEST(Surface, AShapesSizeIsItsTwipsRoundedToTheNearestPixelHalvesUp) {
    const struct {
        float width;  // twips
        int pixels;
    } cases[] = {
        {7.4f, 0}, {7.5f, 1}, {15, 1}, {22.49f, 1}, {22.5f, 2}, {37.5f, 3}, {52.4f, 3}, {52.5f, 4},
    };
    constexpr Colour k_red = RGB(255, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " twips");
        FormOnScreen f;
        f.sky.bomb.BorderColor = k_red;
        f.sky.bomb.Left = 700 * k_px;
        f.sky.bomb.Top = 100 * k_px;
        f.sky.bomb.Width = c.width;
        f.sky.bomb.Height = 10 * k_px;
        f.sky.bomb.Visible = true;
        f.sky.paint();
        for (int x = 700; x < 700 + c.pixels; ++x) EXPECT_EQ(f.composed(x, 100), k_red) << "column " << x;
        EXPECT_NE(f.composed(700 + c.pixels, 100), k_red) << "the column after the last";
    }
}

TEST(Surface, PSetWithASystemColourPaintsWhatItStandsFor) {
    FormOnScreen f;
    const std::pair<Colour, Colour> cases[] = {
        {runtime::system_colours::menu, RGB(212, 208, 200)},
        {runtime::system_colours::window_text, RGB(0, 0, 0)},
        {runtime::system_colours::window_frame, RGB(0, 0, 0)},
    };
    for (const auto& [colour, paints] : cases) {
        f.sky.PSet(mid(5), mid(5), k_snow);
        f.sky.PSet(mid(5), mid(5), colour);
        EXPECT_EQ(f.sky.Point(mid(5), mid(5)), paints);
        f.sky.paint();
        EXPECT_EQ(f.composed(5, 5), paints);
    }
}

// A star pixel that a shape or a shown picture sprite leaves uncovered is gone after the next paint; a star
// anywhere else stays.
TEST(Surface, AStarUncoveredByAMovingSpriteIsGoneAfterThePaint) {
    using Step = std::function<void(game::SkyForm&)>;
    const struct {
        std::string name;
        Step show;                // before the star is set, followed by a paint
        int star_x, star_y;       // the star, in pixels
        std::vector<Step> moves;  // each followed by a paint
    } cases[] = {
        {"bomb moves off the star painted over it", [](auto& s) { s.bomb.Visible = true; }, 632, 370, {[](auto& s) {
             s.bomb.Left += 150;
         }}},
        {"bomb passes over the star",
         [](auto&) {},
         700,
         370,
         {[](auto& s) {
              s.bomb.Left = 700 * k_px;
              s.bomb.Visible = true;
          },
          [](auto& s) { s.bomb.Left = 800 * k_px; }}},
        {"ufobomb hides", [](auto& s) { s.ufobomb.Visible = true; }, 620, 224, {[](auto& s) {
             s.ufobomb.Visible = false;
         }}},
        {"explosion moves away", [](auto& s) { s.explosion.Visible = true; }, 450, 220, {[](auto& s) {
             s.explosion.Left += 3000;
         }}},
        {"player moves by one pixel", [](auto&) {}, 464, 350, {[](auto& s) { s.player.Left += 15; }}},
        {"player hides", [](auto&) {}, 470, 350, {[](auto& s) { s.player.Visible = false; }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormOnScreen f;
        c.show(f.sky);
        f.sky.paint();
        f.sky.PSet(mid(c.star_x), mid(c.star_y), k_snow);
        f.sky.PSet(mid(10), mid(10), k_snow);
        f.sky.paint();
        ASSERT_EQ(f.sky.Point(mid(c.star_x), mid(c.star_y)), k_snow);
        for (const auto& move : c.moves) {
            move(f.sky);
            f.sky.paint();
        }
        EXPECT_EQ(f.sky.Point(mid(c.star_x), mid(c.star_y)), k_black);
        EXPECT_EQ(f.composed(c.star_x, c.star_y), k_black);
        EXPECT_EQ(f.sky.Point(mid(10), mid(10)), k_snow);
        EXPECT_EQ(f.composed(10, 10), k_snow);
    }
}

TEST(Surface, AHiddenSpriteMovesWithoutShowingOrErasingAnything) {
    FormOnScreen f;
    // Stars at ufo5's design place and at the ship's place, where ufo5 is about to go.
    f.sky.PSet(mid(85), mid(190), k_snow);
    f.sky.PSet(mid(480), mid(350), k_snow);
    f.sky.paint();
    const auto before = f.frame();
    const auto presents = f.screen.presents();

    f.sky.ufo5.Left = f.sky.player.Left;
    f.sky.ufo5.Top = f.sky.player.Top;
    f.sky.bomb.Left = mid(100);
    f.sky.bomb.Top = mid(100);
    f.sky.ufo1(0).Left = 0;
    f.sky.Label1.Top = 0;
    f.sky.paint();

    EXPECT_EQ(f.screen.presents(), presents);
    EXPECT_TRUE(f.frame() == before);
    EXPECT_EQ(f.sky.Point(mid(85), mid(190)), k_snow);
    EXPECT_EQ(f.sky.Point(mid(480), mid(350)), k_snow);
    EXPECT_EQ(f.sky.ufo5.Left, 6960) << "the hidden sprite did move";
}

// A loaded element is a hidden copy: loading it while element 0 is on the screen shows, erases and presents
// nothing, and the copy shows only once it is made visible.
TEST(Surface, LoadingAnElementChangesNothingOnTheScreen) {
    FormOnScreen f;
    f.sky.ufo1(0).Visible = true;  // at (280, 344)
    f.sky.paint();
    f.sky.PSet(mid(300), mid(360), k_snow);  // on the surface beneath element 0
    f.sky.paint();
    const auto before = f.frame();
    const auto presents = f.screen.presents();

    f.sky.ufo1.Load(1);
    f.sky.paint();
    EXPECT_EQ(f.screen.presents(), presents);
    EXPECT_TRUE(f.frame() == before);
    EXPECT_EQ(f.sky.Point(mid(300), mid(360)), k_snow);

    f.sky.ufo1(1).Left = 600 * k_px;
    f.sky.ufo1(1).Visible = true;
    f.sky.paint();
    EXPECT_EQ(f.sky.Point(mid(300), mid(360)), k_snow) << "element 0 has not moved";
    EXPECT_EQ(f.screen.pixel(600 + 2, 344 + 2), game::alien_picture().at(0, 0));
}

TEST(Surface, PSetUnderAShownPictureSpriteWritesTheSurfaceButTheSpriteShows) {
    FormOnScreen f;  // the ship is shown at (464, 344)
    f.sky.PSet(mid(474), mid(354), k_snow);
    f.sky.paint();
    EXPECT_EQ(f.sky.Point(mid(474), mid(354)), k_snow);
    EXPECT_EQ(f.screen.pixel(474, 354), game::ship_picture().at(10, 10));
    f.sky.PSet(mid(10), mid(10), k_snow);  // a change elsewhere composes again; the ship still covers its star
    f.sky.paint();
    EXPECT_EQ(f.screen.pixel(474, 354), game::ship_picture().at(10, 10));
    EXPECT_EQ(f.sky.Point(mid(474), mid(354)), k_snow);
}

// Bottom to top: the surface with bomb, ufobomb and Label1 painted in that order, then the ufo1 elements in index
// order, ufo5, ufo6, player and explosion. Every layer is put over one pixel and taken away from the top.
TEST(Surface, LayersStackInTheirOrder) {
    using runtime::Picture;
    using runtime_test::solid_picture;
    const Picture element0 = solid_picture(70, 55, RGB(7, 8, 9)), element1 = solid_picture(70, 55, RGB(4, 5, 6)),
                  element2 = solid_picture(70, 55, RGB(1, 2, 3)), ufo5 = solid_picture(70, 47, RGB(255, 0, 0)),
                  ufo6 = solid_picture(70, 47, RGB(0, 0, 255)), player = solid_picture(70, 55, RGB(255, 255, 0)),
                  explosion = solid_picture(70, 47, RGB(255, 128, 64));
    constexpr Colour k_label = RGB(255, 0, 255);
    FormOnScreen f(1035, 844, [&](game::SkyForm& sky) {
        sky.ufo1(0).picture = &element0;
        sky.ufo1.Load(1);
        sky.ufo1.Load(2);
        sky.ufo1(1).picture = &element1;
        sky.ufo1(2).picture = &element2;
        sky.ufo5.picture = &ufo5;
        sky.ufo6.picture = &ufo6;
        sky.player.picture = &player;
        sky.explosion.picture = &explosion;
        sky.Label1.BackColor = k_label;  // the label's own green would not tell it from the shot's
    });
    runtime::PictureBox* pictures[] = {&f.sky.explosion, &f.sky.player,  &f.sky.ufo6,   &f.sky.ufo5,
                                       &f.sky.ufo1(2),   &f.sky.ufo1(1), &f.sky.ufo1(0)};
    for (auto* p : pictures) {
        p->Left = 200 * k_px;
        p->Top = 200 * k_px;
        p->Visible = true;
    }
    // The pixel (205, 210) lies inside each of the three painted controls too.
    f.sky.bomb.Left = 205 * k_px;
    f.sky.bomb.Top = 200 * k_px;
    f.sky.ufobomb.Left = 201 * k_px;
    f.sky.ufobomb.Top = 200 * k_px;
    f.sky.Label1.Left = 199 * k_px;
    f.sky.Label1.Top = 200 * k_px;
    for (runtime::Shape* s : {&f.sky.bomb, &f.sky.ufobomb}) s->Visible = true;
    f.sky.Label1.Visible = true;

    const struct {
        std::function<void()> hide;  // what goes before the look
        Colour shows;
        Colour reads;
    } layers[] = {
        {[] {}, RGB(255, 128, 64), k_label},
        {[&] { f.sky.explosion.Visible = false; }, RGB(255, 255, 0), k_label},
        {[&] { f.sky.player.Visible = false; }, RGB(0, 0, 255), k_label},
        {[&] { f.sky.ufo6.Visible = false; }, RGB(255, 0, 0), k_label},
        {[&] { f.sky.ufo5.Visible = false; }, RGB(1, 2, 3), k_label},
        {[&] { f.sky.ufo1(2).Visible = false; }, RGB(4, 5, 6), k_label},
        {[&] { f.sky.ufo1(1).Visible = false; }, RGB(7, 8, 9), k_label},
        {[&] { f.sky.ufo1(0).Visible = false; }, k_label, k_label},
        {[&] { f.sky.Label1.Visible = false; }, k_teal, k_teal},
        {[&] { f.sky.ufobomb.Visible = false; }, k_green, k_green},
        {[&] { f.sky.bomb.Visible = false; }, k_black, k_black},
    };
    int step = 0;
    for (const auto& layer : layers) {
        SCOPED_TRACE(step++);
        layer.hide();
        f.sky.paint();
        EXPECT_EQ(f.composed(205, 210), layer.shows);
        EXPECT_EQ(f.sky.Point(mid(205), mid(210)), layer.reads) << "Point reads the surface beneath the sprites";
    }
}

// The template's box is 61 x 59 pixels: a sunken edge two pixels wide, and inside it 57 x 55 pixels of the
// picture, which is 70 wide and so loses its columns 57 to 69. A loaded copy looks the same.
TEST(Surface, TheTemplateShowsItsSunkenEdgeAndThePictureClippedInside) {
    FormOnScreen f;
    f.sky.ufo1.Load(1);
    f.sky.ufo1(1).Left = 500 * k_px;
    f.sky.ufo1(1).Top = 500 * k_px;
    f.sky.ufo1(0).Visible = true;  // at (280, 344)
    f.sky.ufo1(1).Visible = true;
    f.sky.paint();

    const runtime::Picture& alien = game::alien_picture();
    const std::uint32_t grey = runtime::to_pixel(RGB(128, 128, 128)), white = runtime::to_pixel(RGB(255, 255, 255)),
                        dark = runtime::to_pixel(RGB(64, 64, 64)), light = runtime::to_pixel(RGB(212, 208, 200));
    constexpr int w = 61, h = 59;
    for (auto [bx, by] : {std::pair{280, 344}, std::pair{500, 500}}) {
        SCOPED_TRACE(testing::Message() << "box at " << bx << ", " << by);
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                const bool corner = (x <= 1 || x >= w - 2) && (y <= 1 || y >= h - 2);
                std::optional<std::uint32_t> expected;
                if (x < 0 || y < 0 || x >= w || y >= h) expected = 0;  // the box ends here: background
                else if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2) expected = alien.at(x - 2, y - 2);
                else if (corner) continue;  // where the edge's lines meet, either may be drawn last
                else if (x == 0 || y == 0) expected = grey;
                else if (x == w - 1 || y == h - 1) expected = white;
                else if (x == 1 || y == 1) expected = dark;
                else expected = light;
                ASSERT_EQ(f.screen.pixel(bx + x, by + y), *expected) << "at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
