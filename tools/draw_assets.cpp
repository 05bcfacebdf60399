// Draws the game's five pictures and its pointer and writes them as the files the build embeds:
//   korvane_draw_assets DIRECTORY
// writes alien.bmp, ship.bmp, ufo5.bmp, ufo6.bmp, explosion.bmp and pointer.ico into DIRECTORY. Every pixel comes
// from a region drawn below or from the black background, and the output depends on nothing else, so running the
// tool again gives the same bytes.

#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/canvas.h"
#include "tools/image_files.h"

namespace tools {

namespace {

constexpr Rgb k_red{255, 0, 0};
constexpr Rgb k_green{0, 255, 0};
constexpr Rgb k_sky_blue{0, 128, 255};
constexpr Rgb k_blue{0, 0, 255};
constexpr Rgb k_yellow{255, 255, 0};
constexpr Rgb k_spring_green{0, 255, 128};
constexpr Rgb k_orange{255, 128, 64};
constexpr Rgb k_white{255, 255, 255};

// The template's box shows only columns 0 to 56 of this picture, so the creature keeps within them.
Canvas draw_alien() {
    Canvas alien(70, 55);

    // The body: a red disc over columns 12 to 55 and rows 5 to 49.
    alien.fill(ellipse(34, 27.5, 22, 22.5), k_red);

    // Two slits, columns 17 to 20 and 45 to 48, run from row 34 down through the body's lower edge and set off a
    // short arm at each side. Their tops are rounded.
    for (const int left : {17, 45}) {
        alien.fill(either(box(left + 1, left + 2, 34, 34), box(left, left + 3, 35, 54)), k_black);
    }

    // The eye: a blue almond over columns 26 to 41 and rows 13 to 41, set off from the body by a black rim.
    alien.fill_outlined(almond(34, 27.5, 9.1, 17.1), k_sky_blue);

    // The pupil: a narrow green upright slit over columns 32 to 34 and rows 21 to 30, pointed at both ends.
    alien.fill(ellipse(33.5, 26, 1.6, 5), k_green);
    return alien;
}

Canvas draw_ship() {
    Canvas ship(70, 55);

    // The hull: a triangle from its apex, column 34 of row 1, to its base, columns 2 to 67, which is two rows
    // deep (52 and 53). Each side is a straight run, rounded to whole pixels row by row. Row 54 stays black.
    const Region hull = [](int x, int y) {
        if (y < 1 || y > 53) {
            return false;
        }
        const int down = (y > 52 ? 52 : y) - 1;
        const int left = 34 - (64 * down + 51) / 102;   // 32 columns over 51 rows
        const int right = 34 + (66 * down + 51) / 102;  // 33 columns over 51 rows
        return x >= left && x <= right;
    };
    ship.fill(hull, k_sky_blue);

    // The cockpit: a yellow capsule over columns 31 to 37 and rows 21 to 46, in a black rim.
    ship.fill_outlined(capsule(34.5, 24.5, 43.5, 3.5), k_yellow);

    // Two spring-green guns, one pixel wide, at columns 22 and 45 on rows 12 to 20; they stand beside the nose
    // and meet the hull's sides at row 20.
    ship.fill(either(box(22, 22, 12, 20), box(45, 45, 12, 20)), k_spring_green);
    return ship;
}

// The mothership that sweeps left: window to the left, fin trailing on the right.
Canvas draw_mothership_left() {
    Canvas ufo(70, 47);

    // The hull: a wide flat blue ellipse over columns 1 to 68 and rows 27 to 43.
    ufo.fill(ellipse(35, 35.5, 34, 8.5), k_blue);

    // The fin: four pixels wide, rising one column every two rows from the hull's right end (columns 55 to 58 of
    // row 28) to columns 61 to 64 of row 16.
    const Region fin = [](int x, int y) {
        if (y < 16 || y > 28) {
            return false;
        }
        const int left = 55 + (28 - y) / 2;
        return x >= left && x <= left + 3;
    };
    ufo.fill(fin, k_blue);

    // The canopy: a green bar over columns 26 to 44 and rows 21 to 24 with its upper corners cut; rows 25 and 26
    // stay black between it and the hull.
    ufo.fill(except(box(26, 44, 21, 24), either(box(26, 26, 21, 21), box(44, 44, 21, 21))), k_green);

    // The window: red, columns 20 to 26 of rows 34 and 35, framed in black within the hull.
    ufo.fill_outlined(box(20, 26, 34, 35), k_red);
    return ufo;
}

Canvas draw_explosion() {
    Canvas burst(70, 47);

    // The fire reaches columns 3 to 64 and rows 4 to 45 and no further; the tips that poke past are cut off.
    const Region extent = box(3, 64, 4, 45);

    // The outer flame: a ragged red star, tips and notches alternating clockwise from the left.
    const Region flame = polygon({
        {2.0, 27.0},  {13.5, 22.0}, {7.0, 9.5},   {19.5, 14.0}, {23.0, 3.0},  {30.5, 11.5}, {39.0, 5.0},
        {43.0, 12.5}, {56.0, 6.0},  {52.5, 17.5}, {66.0, 19.5}, {55.0, 26.0}, {63.0, 37.0}, {48.0, 33.5},
        {45.0, 47.0}, {37.0, 37.0}, {27.0, 44.5}, {24.0, 35.0}, {9.0, 41.0},  {16.5, 30.0},
    });
    burst.fill(both(flame, extent), k_red);

    // Loose flames thrown clear of the burst.
    const Region ember_right = polygon({{58.0, 27.5}, {65.0, 29.0}, {60.5, 32.0}});
    const Region ember_top = polygon({{47.0, 4.0}, {50.5, 5.5}, {48.0, 9.5}});
    const Region ember_low = polygon({{4.0, 33.0}, {9.5, 34.5}, {5.0, 37.5}});
    burst.fill(both(either(ember_right, either(ember_top, ember_low)), extent), k_red);

    // The orange heart of the flame, ragged too, in a black rim.
    const Region heat = polygon({
        {13.0, 26.0},
        {22.0, 21.0},
        {18.0, 15.0},
        {27.0, 17.0},
        {31.0, 10.0},
        {35.5, 16.0},
        {44.0, 11.0},
        {43.5, 18.5},
        {54.0, 19.5},
        {46.5, 25.0},
        {53.0, 32.0},
        {42.5, 30.5},
        {40.0, 38.0},
        {34.0, 31.5},
        {26.0, 38.0},
        {25.5, 31.0},
        {16.0, 33.5},
        {20.5, 28.0},
    });
    burst.fill_outlined(heat, k_orange);

    // Patches of orange and yellow flung out along the red tips, each in its black rim.
    burst.fill_outlined(polygon({{10.0, 12.5}, {15.0, 14.0}, {13.0, 17.0}}), k_orange);
    burst.fill_outlined(polygon({{55.5, 34.5}, {59.5, 35.5}, {56.0, 32.0}}), k_yellow);
    burst.fill_outlined(polygon({{38.5, 40.0}, {42.0, 43.0}, {43.0, 39.5}}), k_orange);

    // The yellow core, a lopsided blot in its own rim inside the orange.
    const Region core = polygon({
        {25.0, 25.0},
        {29.0, 21.0},
        {33.0, 22.5},
        {37.0, 18.5},
        {39.5, 22.5},
        {45.0, 23.0},
        {41.0, 27.0},
        {42.0, 30.0},
        {36.5, 28.5},
        {32.0, 32.0},
        {30.5, 28.0},
        {25.5, 29.0},
    });
    burst.fill_outlined(core, k_yellow);

    // One white-hot spark, thrown into the notch between the two upper left tips.
    burst.fill(box(9, 9, 16, 16), k_white);
    return burst;
}

// The pointer: an upward arrow on a shaft, a ruled scale beside it and a dotted line below, black on clear.
// '#' is an opaque pixel.
constexpr std::array<std::string_view, 32> k_pointer_32 = {
    "................................", "................................", "..............#.................",
    ".............###................", "............#####...............", "...........#######..............",
    "..........#########.............", ".........###########............", "........#############...........",
    ".......###############..........", "......#################.........", ".....###################........",
    ".........###########............", ".......#############.#####......", ".........###########.#..........",
    "........############.#.#.#.#....", ".........###########.#..........", ".........###########.#.#........",
    ".........###########.#..........", ".........###########.#.#........", ".........###########.#..........",
    ".........###########.#.#........", ".........###########.#..........", ".........###########.#.#........",
    ".....................#..........", "...........###########.#........", "................................",
    ".............#.#.#.#.#.#........", "................................", "................................",
    "................................", "................................",
};

constexpr std::array<std::string_view, 16> k_pointer_16 = {
    "................", "......##........", ".....####.......", "....######......",
    "...########.....", "..##########....", "....######......", "....######.#.#..",
    "....######......", "....######.#....", "....######......", "....######.#....",
    "................", ".......#.#.#....", "................", "................",
};

template <std::size_t Size>
PointerMask pointer_mask(const std::array<std::string_view, Size>& rows) {
    PointerMask mask{static_cast<int>(Size), {}};
    for (const std::string_view row : rows) {
        for (const char pixel : row) {
            mask.opaque.push_back(pixel == '#');
        }
    }
    return mask;
}

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

void draw_assets(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    const Canvas mothership = draw_mothership_left();
    write_file(directory / "alien.bmp", bitmap_file(draw_alien()));
    write_file(directory / "ship.bmp", bitmap_file(draw_ship()));
    write_file(directory / "ufo5.bmp", bitmap_file(mothership));
    // The mothership that sweeps right is the same craft turned round.
    write_file(directory / "ufo6.bmp", bitmap_file(mothership.mirrored()));
    write_file(directory / "explosion.bmp", bitmap_file(draw_explosion()));
    write_file(directory / "pointer.ico", icon_file({pointer_mask(k_pointer_32), pointer_mask(k_pointer_16)}));
}

}  // namespace tools

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvane_draw_assets DIRECTORY\n";
        return 2;
    }
    try {
        tools::draw_assets(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "korvane_draw_assets: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
