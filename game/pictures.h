#pragma once
// The sprite pictures and the pointer, decoded once from the files of assets/ that the build embeds.

#include <span>
#include <string_view>

#include "forms/runtime/picture.h"

namespace game {

const runtime::Picture& alien_picture();             // ufo1: 70 x 55
const runtime::Picture& ship_picture();              // player: 70 x 55
const runtime::Picture& mothership_left_picture();   // ufo5, sweeping left: 70 x 47
const runtime::Picture& mothership_right_picture();  // ufo6, sweeping right: 70 x 47, ufo5's mirror
const runtime::Picture& explosion_picture();         // explosion: 70 x 47

// The pointer: the 32 x 32 image of its icon, the hot spot at the arrow's tip. The icon holds a 16 x 16 image as
// well, which the game does not show.
const runtime::PointerImage& pointer_image_32();

// The decoders behind them. Each throws std::logic_error, naming the file, when the file is not what the build
// embeds: a 24-bit bottom-up bitmap of the given size, or an icon holding a black-on-clear monochrome image of the
// given size (its hot spot is left at 0, 0).
runtime::Picture decode_bitmap(std::string_view name, std::span<const unsigned char> file, int width, int height);
runtime::PointerImage decode_pointer(std::string_view name, std::span<const unsigned char> file, int size);

}  // namespace game
