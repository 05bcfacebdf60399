#pragma once
// The window's surface: the background, the star pixels and the painted controls, 0x00RRGGBB. It is stored in
// tiles, and a tile that shows one colour throughout holds just that colour: the playfield is almost all
// background, so the surface costs a few hundred kilobytes instead of a second copy of the screen. A tile whose
// last odd pixel goes (a star erased, a shape repainted away) becomes one colour again.

#include <cstdint>
#include <memory>
#include <vector>

#include "../screen/screen.h"

namespace runtime {

class Surface {
public:
    static constexpr int k_tile = 16;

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

    // Lets the tiles that have become one colour since the last call give up their pixels. Deferred to here, once
    // a paint, because a star is erased and painted again a few pixels lower, mostly in the same tile.
    void settle();

private:
    // 16 bytes: a 1920 x 1080 surface has 8,160 of them.
    struct Tile {
        std::unique_ptr<std::uint32_t[]> pixels;  // k_tile * k_tile when the tile is not one colour
        std::uint32_t fill = 0;
        int odd = 0;  // pixels that differ from fill; at 0 the tile is one colour
    };
    std::size_t tile_index(int x, int y) const {
        return static_cast<std::size_t>(y / k_tile) * tiles_across_ + static_cast<std::size_t>(x / k_tile);
    }
    void detail(Tile& tile);
    void release(Tile& tile);
    void went_plain(std::size_t index) { settling_.push_back(index); }
    // Counts the pixels that differ from the tile's fill, and lets the tile be one colour again when none do.
    void recount(Tile& tile);

    int width_ = 0;
    int height_ = 0;
    std::size_t tiles_across_ = 0;
    std::vector<Tile> tiles_;
    // Pixel blocks of tiles that became one colour, kept for the next tile that needs one: a falling star leaves
    // a tile and enters another every few frames.
    std::vector<std::unique_ptr<std::uint32_t[]>> spare_;
    std::vector<std::size_t> settling_;  // tiles whose odd pixels went to 0 since the last settle()
};

}  // namespace runtime
