// Placeholder until the drawn assets are embedded: plain pictures of the right sizes.
#include "pictures.h"
namespace playfield {
namespace {
runtime::Picture plain(int w, int h) { return {w, h, std::vector<std::uint32_t>(w * h, 0x0000FF)}; }
runtime::PointerImage arrow(int size) { runtime::PointerImage p{size, size, std::vector<bool>(size * size, false), size == 32 ? 14 : 6, size == 32 ? 2 : 1}; return p; }
}
const runtime::Picture& alien_picture() { static auto p = plain(70, 55); return p; }
const runtime::Picture& ship_picture() { static auto p = plain(70, 55); return p; }
const runtime::Picture& mothership_left_picture() { static auto p = plain(70, 47); return p; }
const runtime::Picture& mothership_right_picture() { static auto p = plain(70, 47); return p; }
const runtime::Picture& explosion_picture() { static auto p = plain(70, 47); return p; }
const runtime::PointerImage& pointer_image_32() { static auto p = arrow(32); return p; }
const runtime::PointerImage& pointer_image_16() { static auto p = arrow(16); return p; }
}
