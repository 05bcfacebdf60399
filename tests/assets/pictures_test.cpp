// The five sprite pictures as the game shows them: sizes, colours, and where their features lie.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/pictures.h"

namespace {

using runtime::Picture;

// Colours are written 0xRRGGBB, the form in which Picture::at returns a pixel, and are compared
// exactly, with no tolerance for near shades.
constexpr std::uint32_t k_black = 0x000000;
constexpr std::uint32_t k_red = 0xFF0000;
constexpr std::uint32_t k_green = 0x00FF00;
constexpr std::uint32_t k_sky_blue = 0x0080FF;
constexpr std::uint32_t k_blue = 0x0000FF;
constexpr std::uint32_t k_yellow = 0xFFFF00;
constexpr std::uint32_t k_spring_green = 0x00FF80;
constexpr std::uint32_t k_orange = 0xFF8040;
constexpr std::uint32_t k_white = 0xFFFFFF;

// Holds the function rather than the picture, so that the tables below can be set up without
// fetching a picture; each test calls it when it runs. The name serves the failure messages.
struct NamedPicture {
    const char* name;
    const Picture& (*picture)();
};

const NamedPicture k_alien{"alien", game::alien_picture};
const NamedPicture k_ship{"ship", game::ship_picture};
// The names ufo5 and ufo6 follow the asset files; the game's functions call the same two pictures
// left and right.
const NamedPicture k_ufo5{"ufo5", game::mothership_left_picture};
const NamedPicture k_ufo6{"ufo6", game::mothership_right_picture};
const NamedPicture k_explosion{"explosion", game::explosion_picture};
const NamedPicture k_all[] = {k_alien, k_ship, k_ufo5, k_ufo6, k_explosion};

// A rectangle of pixels with all four edges inclusive: {9, 9, 16, 16} is the single pixel at
// column 9, row 16. Mind the order, left and right before top and bottom.
struct Box {
    int left, right, top, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets the test framework print a box in words when two boxes differ, instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "columns " << box.left << "-" << box.right << ", rows " << box.top << "-" << box.bottom;
}

// The smallest box holding every pixel of the colour.
Box bounds_of(const Picture& picture, std::uint32_t colour) {
    // Starts inside out, so the first match sets all four edges. A colour that does not occur
    // leaves it so, {70, -1, 47, -1} for a 70 x 47 picture, which equals none of the expected
    // boxes.
    Box box{picture.width, -1, picture.height, -1};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == colour) {
                box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y), std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

// The area is not clipped, so it must lie within the picture. One pixel of another colour is
// enough for false, which makes a false result weak evidence: it does not tell which colour was
// met, or where.
bool all_black(const Picture& picture, const Box& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (picture.at(x, y) != k_black) {
                return false;
            }
        }
    }
    return true;
}

TEST(Pictures, HaveTheSizesOfTheirSprites) {
    struct Case {
        NamedPicture picture;
        int width, height;
    };
    for (const Case& c : {Case{k_alien, 70, 55}, Case{k_ship, 70, 55}, Case{k_ufo5, 70, 47}, Case{k_ufo6, 70, 47},
                          Case{k_explosion, 70, 47}}) {
        const Picture& picture = c.picture.picture();
        EXPECT_EQ(picture.width, c.width) << c.picture.name;
        EXPECT_EQ(picture.height, c.height) << c.picture.name;
        // One entry a pixel, with no padding at the ends of rows: 70 x 55 gives 3850 and 70 x 47
        // gives 3290.
        EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width) * c.height) << c.picture.name;
    }
}

TEST(Pictures, UseEachOfTheirColoursOnBlackAndNoOther) {
    struct Case {
        NamedPicture picture;
        std::set<std::uint32_t> colours;  // besides black
    };
    const Case cases[] = {
        {k_alien, {k_red, k_sky_blue, k_green}},
        {k_ship, {k_sky_blue, k_yellow, k_spring_green}},
        {k_ufo5, {k_blue, k_green, k_red}},
        {k_ufo6, {k_blue, k_green, k_red}},
        {k_explosion, {k_red, k_orange, k_yellow, k_white}},
    };
    for (const Case& c : cases) {
        const Picture& picture = c.picture.picture();
        std::set<std::uint32_t> used(picture.pixels.begin(), picture.pixels.end());
        // The tables leave black out, so it is added before the comparison. Comparing whole sets
        // catches both an extra colour, such as a blended shade at an edge, and a listed one that
        // is nowhere used.
        std::set<std::uint32_t> expected = c.colours;
        expected.insert(k_black);
        EXPECT_EQ(used, expected) << c.picture.name;
        // The background: every corner is black.
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {picture.width - 1, 0},
                                   {0, picture.height - 1},
                                   {picture.width - 1, picture.height - 1}}) {
            EXPECT_EQ(picture.at(x, y), k_black) << c.picture.name << " at " << x << ", " << y;
        }
    }
}

TEST(Pictures, EachColourFillsTheAreaOfItsFeature) {
    struct Case {
        NamedPicture picture;
        std::uint32_t colour;
        Box box;
    };
    // These are the outermost pixels of each colour, so a single stray pixel outside its feature
    // changes the box. The two windows agree with the mirroring tested below: columns 20 to 26 of
    // a picture 70 wide become 69 - 26 = 43 to 69 - 20 = 49.
    const Case cases[] = {
        {k_alien, k_red, {12, 55, 5, 49}},                                              // the creature
        {k_alien, k_sky_blue, {26, 41, 13, 41}},                                        // the eye
        {k_alien, k_green, {32, 34, 21, 30}},                                           // the pupil
        {k_ship, k_sky_blue, {2, 67, 1, 53}},                                           // the triangle
        {k_ship, k_yellow, {31, 37, 21, 46}},                                           // the capsule
        {k_ship, k_spring_green, {22, 45, 12, 20}}, {k_ufo5, k_blue, {1, 68, 16, 43}},  // the hull and the fin
        {k_ufo5, k_green, {26, 44, 21, 24}},                                            // the canopy
        {k_ufo5, k_red, {20, 26, 34, 35}},                                              // the window, in the left half
        {k_ufo6, k_red, {43, 49, 34, 35}},                                              // the window, in the right half
        {k_explosion, k_white, {9, 9, 16, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bounds_of(c.picture.picture(), c.colour), c.box)
            << c.picture.name << ", colour " << std::hex << c.colour;
    }
}

TEST(Pictures, BlackRimsKeepFeaturesApart) {
    struct Case {
        NamedPicture picture;
        std::uint32_t inner, outer;
    };
    // Touching works both ways, so each pair is listed once, with either colour as the inner one.
    // The three explosion entries cover every pairing of red, orange and yellow.
    const Case cases[] = {
        {k_alien, k_sky_blue, k_red},    // the eye is outlined within the body
        {k_ship, k_yellow, k_sky_blue},  // the capsule within the triangle
        {k_ufo5, k_red, k_blue},         // the window within the hull
        {k_ufo5, k_green, k_blue},       // the canopy stands off the hull
        {k_explosion, k_orange, k_red},  // the patches of the burst
        {k_explosion, k_yellow, k_red}, {k_explosion, k_yellow, k_orange},
    };
    for (const Case& c : cases) {
        const Picture& picture = c.picture.picture();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) != c.inner) {
                    continue;
                }
                // Diagonal neighbours count as touching, so a rim must be closed at its corners
                // too. The pixel itself is visited at 0, 0 but has the inner colour and cannot
                // match the outer one.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Pixels at the picture's edge have fewer neighbours, and those outside
                        // must not be looked up.
                        if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height) {
                            EXPECT_NE(picture.at(nx, ny), c.outer)
                                << c.picture.name << ": " << std::hex << c.inner << " at " << std::dec << x << ", " << y
                                << " touches " << std::hex << c.outer;
                        }
                    }
                }
            }
        }
    }
}

TEST(Pictures, SecondMothershipIsTheFirstOneMirrored) {
    const Picture& ufo5 = game::mothership_left_picture();
    const Picture& ufo6 = game::mothership_right_picture();
    // Equal sizes come first, since the loops run over the first picture's size and use the same
    // coordinates in the second.
    ASSERT_EQ(ufo5.width, ufo6.width);
    ASSERT_EQ(ufo5.height, ufo6.height);
    for (int y = 0; y < ufo5.height; ++y) {
        for (int x = 0; x < ufo5.width; ++x) {
            // Column 0 is compared with column 69, column 1 with 68, and so on, row by row. ASSERT
            // stops at the first difference, where EXPECT could report thousands of pixels.
            ASSERT_EQ(ufo6.at(x, y), ufo5.at(ufo5.width - 1 - x, y)) << x << ", " << y;
        }
    }
}

TEST(Pictures, AreDistinct) {
    for (std::size_t i = 0; i < std::size(k_all); ++i) {
        // Starting at i + 1 compares each pair once and never a picture with itself: ten pairs for
        // the five pictures.
        for (std::size_t j = i + 1; j < std::size(k_all); ++j) {
            const Picture& a = k_all[i].picture();
            const Picture& b = k_all[j].picture();
            // Pixels alone do not settle it, as the same run of pixels could be laid out in
            // another width and height.
            EXPECT_FALSE(a.width == b.width && a.height == b.height && a.pixels == b.pixels)
                << k_all[i].name << " and " << k_all[j].name;
        }
    }
}

// The template's box shows columns 0 to 56 only: the creature must lie within them, whole.
TEST(Pictures, AlienKeepsToColumns12To55) {
    // The four sides around columns 12 to 55 and rows 5 to 49 must be wholly black. This is
    // stricter than the box of the red pixels, since here a stray pixel of any other colour fails
    // as well.
    const Picture& alien = game::alien_picture();
    EXPECT_TRUE(all_black(alien, {0, 11, 0, 54}));
    EXPECT_TRUE(all_black(alien, {56, 69, 0, 54}));
    EXPECT_TRUE(all_black(alien, {57, 69, 0, 54}));  // what the template's box cuts off
    EXPECT_TRUE(all_black(alien, {0, 69, 0, 4}));
    EXPECT_TRUE(all_black(alien, {0, 69, 50, 54}));
}

TEST(Pictures, AlienSlitsSetOffAnArmAtEachSide) {
    const Picture& alien = game::alien_picture();
    EXPECT_TRUE(all_black(alien, {17, 20, 35, 54}));
    EXPECT_TRUE(all_black(alien, {45, 48, 35, 54}));
    // Asks only that something in these columns is not black just above the slits, which start at
    // row 35; it does not require the whole patch to be red.
    EXPECT_FALSE(all_black(alien, {17, 20, 30, 33}));  // above the slits the body is whole
    EXPECT_FALSE(all_black(alien, {45, 48, 30, 33}));
    for (int y = 35; y <= 37; ++y) {
        // These columns flank the slits directly: 16 and 21 beside columns 17 to 20, 44 and 49
        // beside 45 to 48. A slit one column wider on either side would therefore fail.
        for (const int x : {16, 21, 44, 49}) {  // arm, body, body, arm
            EXPECT_EQ(alien.at(x, y), k_red) << x << ", " << y;
        }
    }
}

// The green box is columns 32 to 34, rows 21 to 30. Its middle column is checked to be filled, and
// the columns and rows just outside must be blue, so the pupil meets the eye directly, without the
// black rim that other features have.
TEST(Pictures, AlienPupilStandsInTheEye) {
    const Picture& alien = game::alien_picture();
    for (int y = 21; y <= 30; ++y) {
        EXPECT_EQ(alien.at(33, y), k_green) << "row " << y;
        EXPECT_EQ(alien.at(31, y), k_sky_blue) << "row " << y;
        EXPECT_EQ(alien.at(35, y), k_sky_blue) << "row " << y;
    }
    for (int x = 32; x <= 34; ++x) {
        EXPECT_EQ(alien.at(x, 20), k_sky_blue) << "column " << x;
        EXPECT_EQ(alien.at(x, 31), k_sky_blue) << "column " << x;
    }
}

TEST(Pictures, ShipRisesFromItsBaseToItsApex) {
    const Picture& ship = game::ship_picture();
    EXPECT_TRUE(all_black(ship, {0, 69, 0, 0}));
    // The apex is a single pixel: the two checks after it require the rest of row 1 to be black.
    EXPECT_EQ(ship.at(34, 1), k_sky_blue);
    EXPECT_TRUE(all_black(ship, {0, 33, 1, 1}));
    EXPECT_TRUE(all_black(ship, {35, 69, 1, 1}));
    for (const int y : {52, 53}) {  // the base
        for (int x = 0; x < ship.width; ++x) {
            // Comparing the two truth values checks both directions at once: columns 2 to 67 must
            // be blue, and 0, 1, 68 and 69 must not be.
            EXPECT_EQ(ship.at(x, y) == k_sky_blue, x >= 2 && x <= 67) << x << ", " << y;
        }
    }
    EXPECT_TRUE(all_black(ship, {0, 69, 54, 54}));
}

TEST(Pictures, ShipStrokesAreOnePixelWide) {
    const Picture& ship = game::ship_picture();
    for (int y = 0; y < ship.height; ++y) {
        for (int x = 0; x < ship.width; ++x) {
            // Two vertical strokes of nine rows each, 18 pixels in all. Every pixel of the picture
            // is compared with this condition, so a missing pixel fails as surely as an extra one.
            const bool stroke = (x == 22 || x == 45) && y >= 12 && y <= 20;
            EXPECT_EQ(ship.at(x, y) == k_spring_green, stroke) << x << ", " << y;
        }
    }
}

TEST(Pictures, MothershipLeavesItsTopAndBottomRowsBlackAndTrailsItsFin) {
    const Picture& ufo5 = game::mothership_left_picture();
    // With 47 rows, 0 to 15 and 44 to 46 are the margins, which leaves rows 16 to 43 for the ship.
    EXPECT_TRUE(all_black(ufo5, {0, 69, 0, 15}));
    EXPECT_TRUE(all_black(ufo5, {0, 69, 44, 46}));
    // Above the hull the only blue is the fin, on the right, trailing behind a ship that flies left.
    for (int y = 16; y <= 26; ++y) {
        for (int x = 0; x < 55; ++x) {
            EXPECT_NE(ufo5.at(x, y), k_blue) << x << ", " << y;
        }
    }
    // The loop above would also pass if there were no fin at all. Blue starting at row 16, and
    // none there left of column 55, shows that the fin is present and where it stands.
    EXPECT_EQ(bounds_of(ufo5, k_blue).top, 16);
}

TEST(Pictures, ExplosionHasOneWhitePixelAndKeepsToItsArea) {
    const Picture& explosion = game::explosion_picture();
    // The count and the position belong together: one white pixel in all, and it is the one at
    // column 9, row 16.
    EXPECT_EQ(std::count(explosion.pixels.begin(), explosion.pixels.end(), k_white), 1);
    EXPECT_EQ(explosion.at(9, 16), k_white);
    // These four margins leave columns 3 to 64 and rows 4 to 45 for the burst.
    EXPECT_TRUE(all_black(explosion, {0, 2, 0, 46}));
    EXPECT_TRUE(all_black(explosion, {65, 69, 0, 46}));
    EXPECT_TRUE(all_black(explosion, {0, 69, 0, 3}));
    EXPECT_TRUE(all_black(explosion, {0, 69, 46, 46}));
    // The burst reaches every edge of its area.
    EXPECT_FALSE(all_black(explosion, {3, 3, 4, 45}));
    // Each strip is one pixel thick and lies on an edge of the area, so a burst that shrank by one
    // column or row on that side would leave it black and fail.
    EXPECT_FALSE(all_black(explosion, {64, 64, 4, 45}));
    EXPECT_FALSE(all_black(explosion, {3, 64, 4, 4}));
    EXPECT_FALSE(all_black(explosion, {3, 64, 45, 45}));
}

}  // namespace
