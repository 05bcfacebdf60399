#pragma once
// The file formats the drawn assets are stored in, written byte by byte so that a file depends on nothing but its
// pixels.

#include <vector>

#include "tools/canvas.h"

namespace tools {

// A 24-bit uncompressed Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER (96 dpi), then the rows bottom-up, each
// pixel blue, green, red, each row padded with zeros to a multiple of four bytes.
std::vector<unsigned char> bitmap_file(const Canvas& picture);

// One square image of a pointer: which pixels are opaque, row-major from the top-left.
struct PointerMask {
    int size = 0;
    std::vector<bool> opaque;
};

// A Windows icon holding the images in the order given, each as a monochrome icon image: a BITMAPINFOHEADER of
// double height, a two-entry palette (black, white), the XOR image (all black) and the AND mask (1 where the
// screen shows through), both bottom-up, one bit a pixel with the leftmost pixel in the high bit, rows padded to
// four bytes. An opaque pixel is AND 0, XOR black: it shows black. A transparent one is AND 1, XOR black: it leaves
// the screen as it is. Monochrome is all a black-on-clear pointer needs, and every platform reads it.
std::vector<unsigned char> icon_file(const std::vector<PointerMask>& images);

}  // namespace tools
