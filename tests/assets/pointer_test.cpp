// The pointer: its two images are exactly the arrow, scale and dotted line below, and it clicks at the arrow's tip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "game/pictures.h"

namespace {

// The icon's small image, which the game does not show, read from the embedded icon as the large one is.
const runtime::PointerImage& small_image() {
    static const runtime::PointerImage image = game::decode_pointer("pointer.ico", assets::pointer_ico(), 16);
    return image;
}

struct Run {
    int first, last;
};

// Rows that share their opaque columns.
struct Rows {
    std::vector<int> rows;
    std::vector<Run> columns;
};

const std::vector<Rows> k_opaque_32 = {
    {{2}, {{14, 14}}},
    {{3}, {{13, 15}}},
    {{4}, {{12, 16}}},
    {{5}, {{11, 17}}},
    {{6}, {{10, 18}}},
    {{7}, {{9, 19}}},
    {{8}, {{8, 20}}},
    {{9}, {{7, 21}}},
    {{10}, {{6, 22}}},
    {{11}, {{5, 23}}},
    {{12}, {{9, 19}}},
    {{13}, {{7, 19}, {21, 25}}},
    {{14}, {{9, 19}, {21, 21}}},
    {{15}, {{8, 19}, {21, 21}, {23, 23}, {25, 25}, {27, 27}}},
    {{16, 18, 20, 22}, {{9, 19}, {21, 21}}},
    {{17, 19, 21, 23}, {{9, 19}, {21, 21}, {23, 23}}},
    {{24}, {{21, 21}}},
    {{25}, {{11, 21}, {23, 23}}},
    {{27}, {{13, 13}, {15, 15}, {17, 17}, {19, 19}, {21, 21}, {23, 23}}},
};

const std::vector<Rows> k_opaque_16 = {
    {{1}, {{6, 7}}},
    {{2}, {{5, 8}}},
    {{3}, {{4, 9}}},
    {{4}, {{3, 10}}},
    {{5}, {{2, 11}}},
    {{6, 8, 10}, {{4, 9}}},
    {{7}, {{4, 9}, {11, 11}, {13, 13}}},
    {{9, 11}, {{4, 9}, {11, 11}}},
    {{13}, {{7, 7}, {9, 9}, {11, 11}}},
};

// One text line a row, '#' for opaque, so a mismatch shows as a picture.
std::vector<std::string> expected_rows(const std::vector<Rows>& table, int size) {
    std::vector<std::string> rows(size, std::string(size, '.'));
    for (const Rows& entry : table) {
        for (const int row : entry.rows) {
            for (const Run& run : entry.columns) {
                for (int x = run.first; x <= run.last; ++x) {
                    rows[row][x] = '#';
                }
            }
        }
    }
    return rows;
}

std::vector<std::string> actual_rows(const runtime::PointerImage& image) {
    std::vector<std::string> rows(image.height, std::string(image.width, '.'));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.is_opaque(x, y)) {
                rows[y][x] = '#';
            }
        }
    }
    return rows;
}

TEST(Pointer, OpaquePixelsAreExactlyTheArrowScaleAndDots) {
    struct Case {
        const runtime::PointerImage& image;
        const std::vector<Rows>& table;
        int size;
    };
    for (const Case& c : {Case{game::pointer_image_32(), k_opaque_32, 32}, Case{small_image(), k_opaque_16, 16}}) {
        ASSERT_EQ(c.image.width, c.size);
        ASSERT_EQ(c.image.height, c.size);
        ASSERT_EQ(c.image.opaque.size(), static_cast<std::size_t>(c.size) * c.size);
        const std::vector<std::string> expected = expected_rows(c.table, c.size);
        const std::vector<std::string> actual = actual_rows(c.image);
        for (int y = 0; y < c.size; ++y) {
            EXPECT_EQ(actual[y], expected[y]) << "row " << y << " of the " << c.size << " x " << c.size << " image";
        }
    }
}

// Nothing opaque above row `tip_y`, and the point (tip_x, tip_y) opaque.
void expect_tip_at(const runtime::PointerImage& image, int tip_x, int tip_y) {
    EXPECT_TRUE(image.is_opaque(tip_x, tip_y)) << image.width << ": " << tip_x << ", " << tip_y;
    for (int y = 0; y < tip_y; ++y) {
        for (int x = 0; x < image.width; ++x) {
            EXPECT_FALSE(image.is_opaque(x, y)) << image.width << ", above the tip: " << x << ", " << y;
        }
    }
}

TEST(Pointer, HotSpotIsTheArrowsTip) {
    const runtime::PointerImage& pointer = game::pointer_image_32();
    EXPECT_EQ(pointer.hot_x, 14);
    EXPECT_EQ(pointer.hot_y, 2);
    expect_tip_at(pointer, pointer.hot_x, pointer.hot_y);
    // The small image is the same arrow at half size: its tip, two pixels wide, covers the hot spot halved.
    expect_tip_at(small_image(), pointer.hot_x / 2, pointer.hot_y / 2);
}

}  // namespace
