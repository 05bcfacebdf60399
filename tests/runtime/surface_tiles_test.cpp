// The surface's tiles against a plain array of pixels: whatever mix of points, fills and settles is made, every
// pixel reads back as the array holds it, through get and copy_row alike, also after tiles have gone back to one
// colour and their blocks have served other tiles.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "forms/runtime/surface.h"

namespace {

class Reference {
public:
    Reference(int width, int height, std::uint32_t pixel)
        : width_(width), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel) {}
    std::uint32_t& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
    }
    void fill(const screen::Rect& area, std::uint32_t pixel) {
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) at(x, y) = pixel;
    }

private:
    std::size_t width_;
    std::vector<std::uint32_t> pixels_;
};

void expect_same(const runtime::Surface& surface, Reference& reference, int step) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(surface.width()));
    for (int y = 0; y < surface.height(); ++y) {
        surface.copy_row(0, y, surface.width(), row.data());
        for (int x = 0; x < surface.width(); ++x) {
            ASSERT_EQ(surface.get(x, y), reference.at(x, y)) << "get at " << x << "," << y << " after step " << step;
            ASSERT_EQ(row[static_cast<std::size_t>(x)], reference.at(x, y))
                << "copy_row at " << x << "," << y << " after step " << step;
        }
    }
    // A segment that starts and ends inside tiles.
    surface.copy_row(5, surface.height() - 1, surface.width() - 12, row.data());
    for (int x = 5; x < surface.width() - 7; ++x)
        ASSERT_EQ(row[static_cast<std::size_t>(x - 5)], reference.at(x, surface.height() - 1)) << "step " << step;
}

struct Size {
    int width, height;
};

class SurfaceTiles : public testing::TestWithParam<Size> {};

// Few colours, so that pixels often go back to a tile's colour; points, small fills across tile edges, and fills
// of whole tiles and more, with a settle every few steps, as painting does.
TEST_P(SurfaceTiles, ReadBackAsAPlainArrayThroughPointsFillsAndSettles) {
    const auto [width, height] = GetParam();
    const std::uint32_t colours[] = {0x102030, 0x00FF00, 0xFFFAFA, 0x00C0C0};
    runtime::Surface surface;
    surface.reset(width, height, colours[0]);
    Reference reference(width, height, colours[0]);
    std::mt19937 random(20261222);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t colour = colours[below(4)];
        switch (below(4)) {
            case 0:
            case 1: {
                const int x = below(width), y = below(height);
                surface.set(x, y, colour);
                reference.at(x, y) = colour;
                break;
            }
            case 2: {
                const int x = below(width), y = below(height);
                const screen::Rect area{x, y, 1 + below(std::min(20, width - x)), 1 + below(std::min(20, height - y))};
                surface.fill(area, colour);
                reference.fill(area, colour);
                break;
            }
            default: {
                const int x = below(width / 16 + 1) * 16, y = below(height / 16 + 1) * 16;
                if (x >= width || y >= height) break;
                const screen::Rect area{x, y, std::min(width - x, 16 * (1 + below(3))),
                                        std::min(height - y, 16 * (1 + below(3)))};
                surface.fill(area, colour);
                reference.fill(area, colour);
                break;
            }
        }
        if (step % 7 == 0) surface.settle();
        if (step % 500 == 499) expect_same(surface, reference, step);
    }
    // Everything back to the background, then a fresh stroke: the blocks served before serve again.
    surface.fill({0, 0, width, height}, colours[0]);
    reference.fill({0, 0, width, height}, colours[0]);
    surface.settle();
    for (int x = 0; x < width; ++x) {
        surface.set(x, x % height, colours[1]);
        reference.at(x, x % height) = colours[1];
    }
    expect_same(surface, reference, -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceTiles,
                         testing::Values(Size{64, 48}, Size{70, 45}, Size{1366, 40}, Size{17, 300}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// A surface made again takes the new size and colour and keeps nothing of the old one.
TEST(SurfaceTilesReset, KeepsNothingOfTheSurfaceBefore) {
    runtime::Surface surface;
    surface.reset(40, 40, 0x000000);
    for (int i = 0; i < 40; ++i) surface.set(i, i, 0x00FF00);
    surface.reset(33, 20, 0x0000FF);
    EXPECT_EQ(surface.width(), 33);
    EXPECT_EQ(surface.height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 33; ++x) ASSERT_EQ(surface.get(x, y), 0x0000FFu) << x << "," << y;
    surface.set(32, 19, 0x00FF00);
    EXPECT_EQ(surface.get(32, 19), 0x00FF00u);
    EXPECT_EQ(surface.get(31, 19), 0x0000FFu);
}

}  // namespace
