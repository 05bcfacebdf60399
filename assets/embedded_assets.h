#pragma once
// The files of this folder as the build compiled them in, byte for byte. The build generates the definitions from
// the files themselves, so a changed file is a changed array at the next build.

#include <span>

namespace assets {

std::span<const unsigned char> alien_bmp();
std::span<const unsigned char> ship_bmp();
std::span<const unsigned char> ufo5_bmp();
std::span<const unsigned char> ufo6_bmp();
std::span<const unsigned char> explosion_bmp();
std::span<const unsigned char> pointer_ico();

}  // namespace assets
