#pragma once
// The window's surface: the background, the star pixels and the painted controls, 0x00RRGGBB (the top byte is 0;
// its top bit is not kept). It is stored in tiles, and a tile that shows one colour throughout holds just that
// colour: the playfield is almost all background, so the surface costs a few hundred kilobytes instead of a
// second copy of the screen. A tile whose last odd pixel goes (a star erased, a shape repainted away) becomes one
// colour again.

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/screen/screen.h"

namespace runtime {

class Surface {
public:
    static constexpr int k_tile = 16;

    void reset(int width, int height, std::uint32_t pixel);

    int width() const { return width_; }
    int height() const { return height_; }

    std::uint32_t get(int x, int y) const {
        const std::uint32_t tile = tiles_[tile_index(x, y)];
        return detailed(tile) ? blocks_[block_of(tile)]->pixels[(y % k_tile) * k_tile + (x % k_tile)] : tile;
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
    // A tile is one word: its colour while it is one colour throughout, else k_detailed with the index of its
    // block of pixels. A 3840 x 2160 surface has 32,400 tiles.
    static constexpr std::uint32_t k_detailed = 0x80000000u;
    static bool detailed(std::uint32_t tile) { return (tile & k_detailed) != 0; }
    static std::size_t block_of(std::uint32_t tile) { return tile & ~k_detailed; }
    struct Block {
        std::uint32_t pixels[k_tile * k_tile];
        std::uint32_t fill;  // the colour the tile had before it was detailed, and goes back to
        int odd;             // pixels that differ from fill; at 0 the tile is one colour
    };

    std::size_t tile_index(int x, int y) const {
        return static_cast<std::size_t>(y / k_tile) * tiles_across_ + static_cast<std::size_t>(x / k_tile);
    }
    // Gives a one-colour tile a block of pixels, all of its colour.
    Block& detail(std::uint32_t& tile);
    // Makes a detailed tile one colour again: its block's fill.
    void release(std::uint32_t& tile);
    // Counts the pixels that differ from the block's fill, and queues the tile to be one colour again when none do.
    void recount(std::size_t index, Block& block);

    int width_ = 0;
    int height_ = 0;
    std::size_t tiles_across_ = 0;
    std::vector<std::uint32_t> tiles_;
    // The blocks by index. A block that no tile uses is kept for the next tile that needs one (a falling star
    // leaves a tile and enters another every few frames), up to a limit; past it the block goes back to the heap
    // and only its index is kept, for a new block.
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::uint32_t> spare_;   // indices of kept blocks that no tile uses
    std::vector<std::uint32_t> unused_;  // indices without a block
    std::vector<std::size_t> settling_;  // tiles whose odd pixels went to 0 since the last settle()
};

}  // namespace runtime
