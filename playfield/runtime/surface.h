#pragma once
// The window's surface: the background, the star pixels and the painted controls, 0x00RRGGBB. It is stored in
// tiles, and a tile that shows one colour throughout holds just that colour: the playfield is almost all
// background, so the surface costs a few kilobytes instead of a second copy of the screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "../screen/screen.h"

namespace runtime {

class Surface {
public:
    static constexpr int k_tile = 32;

    void reset(int width, int height, std::uint32_t pixel);

    int width() const { return width_; }
    int height() const { return height_; }

    std::uint32_t get(int x, int y) const {
        const Tile& tile = tiles_[tile_index(x, y)];
        return tile.pixels ? tile.pixels[(y % k_tile) * k_tile + (x % k_tile)] : tile.fill;
    }
    void set(int x, int y, std::uint32_t pixel);
    // Fills an area that lies within the surface.
    void fill(const screen::Rect& area, std::uint32_t pixel);
    // Copies a row segment that lies within the surface into out.
    void copy_row(int x, int y, int count, std::uint32_t* out) const;

    // Tiles that hold pixels of their own, for tests and benchmarks.
    std::size_t detailed_tiles() const;

private:
    struct Tile {
        std::uint32_t fill = 0;
        std::unique_ptr<std::uint32_t[]> pixels;  // k_tile * k_tile when the tile is not one colour
    };
    std::size_t tile_index(int x, int y) const {
        return static_cast<std::size_t>(y / k_tile) * tiles_across_ + static_cast<std::size_t>(x / k_tile);
    }
    void detail(Tile& tile);

    int width_ = 0;
    int height_ = 0;
    std::size_t tiles_across_ = 0;
    std::vector<Tile> tiles_;
};

}  // namespace runtime
