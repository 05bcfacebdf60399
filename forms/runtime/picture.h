#pragma once
// A decoded picture: 24-bit colour, stored as the screen's 0x00RRGGBB pixels, top row first.

#include <cstdint>
#include <vector>

#include "forms/screen/screen.h"

namespace runtime {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row-major, 0x00RRGGBB

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pointer's image is the screen's to show.
using PointerImage = screen::PointerImage;

}  // namespace runtime
