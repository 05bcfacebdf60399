#pragma once
// A decoded picture: 24-bit colour, stored as the screen's 0x00RRGGBB pixels, top row first.

#include <cstdint>
#include <vector>

namespace runtime {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row-major, 0x00RRGGBB

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A pointer image: which pixels are opaque (and so drawn black) and where its hot spot is.
struct PointerImage {
    int width = 0;
    int height = 0;
    std::vector<bool> opaque;  // width * height, row-major
    int hot_x = 0;
    int hot_y = 0;

    bool is_opaque(int x, int y) const { return opaque[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace runtime
