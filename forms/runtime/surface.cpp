/*
 * Moves tiles between their two forms: a write that a one-colour tile cannot hold gives it a
 * block, and settle() or a fill over the whole tile takes the block back. set() and fill() keep a
 * block's odd count in step with its pixels and queue the tile when the count reaches 0. Reads are
 * right whether or not settle() has run. Coordinates are not checked here, so callers stay within
 * the surface.
 */
#include "forms/runtime/surface.h"

#include <algorithm>

namespace runtime {

namespace {
// Blocks kept without a tile: enough for the stars' comings and goings, 264 KiB at most.
constexpr std::size_t k_spare_limit = 256;
}  // namespace

// Rounds up to whole tiles: a width of 100 takes (100 + 15) / 16 = 7 of them, the last only partly
// on the surface. The index lists go together with the blocks, since they would otherwise name
// blocks that are gone.
void Surface::reset(int width, int height, std::uint32_t pixel) {
    width_ = width;
    height_ = height;
    tiles_across_ = static_cast<std::size_t>((width + k_tile - 1) / k_tile);
    const auto tiles_down = static_cast<std::size_t>((height + k_tile - 1) / k_tile);
    blocks_.clear();
    spare_.clear();
    unused_.clear();
    settling_.clear();
    tiles_.assign(tiles_across_ * tiles_down, pixel & ~k_detailed);
}

Surface::Block& Surface::detail(std::uint32_t& tile) {
    std::uint32_t index = 0;
    if (!spare_.empty()) {
        index = spare_.back();
        spare_.pop_back();
    } else if (!unused_.empty()) {
        index = unused_.back();
        unused_.pop_back();
        blocks_[index] = std::make_unique<Block>();
    } else {
        index = static_cast<std::uint32_t>(blocks_.size());
        blocks_.push_back(std::make_unique<Block>());
    }
    Block& block = *blocks_[index];
    // A reused block still holds its last tile's pixels, so all of them are overwritten. This must
    // come before the tile's word is replaced, while that word is still the colour.
    std::fill_n(block.pixels, k_tile * k_tile, tile);
    block.fill = tile;
    block.odd = 0;
    tile = k_detailed | index;
    return block;
}

void Surface::release(std::uint32_t& tile) {
    const auto index = static_cast<std::uint32_t>(block_of(tile));
    tile = blocks_[index]->fill;
    if (spare_.size() < k_spare_limit) {
        spare_.push_back(index);
    } else {
        blocks_[index].reset();
        unused_.push_back(index);
    }
}

void Surface::recount(std::size_t index, Block& block) {
    constexpr int k_pixels = k_tile * k_tile;
    // In a tile that hangs over the surface's edge, the pixels outside keep the fill colour, so
    // they never hold the count above 0.
    block.odd = k_pixels - static_cast<int>(std::count(block.pixels, block.pixels + k_pixels, block.fill));
    if (block.odd == 0) settling_.push_back(index);
}

void Surface::settle() {
    for (std::size_t index : settling_) {
        std::uint32_t& tile = tiles_[index];
        // A queued tile may have been painted again, released by a whole fill, or queued twice, so
        // its state is tested afresh.
        if (detailed(tile) && blocks_[block_of(tile)]->odd == 0) release(tile);
    }
    settling_.clear();
}

void Surface::set(int x, int y, std::uint32_t pixel) {
    pixel &= ~k_detailed;
    const std::size_t index = tile_index(x, y);
    std::uint32_t& tile = tiles_[index];
    if (!detailed(tile) && tile == pixel) return;
    Block& block = detailed(tile) ? *blocks_[block_of(tile)] : detail(tile);
    std::uint32_t& old = block.pixels[(y % k_tile) * k_tile + (x % k_tile)];
    if (old == pixel) return;
    // With a black fill, black to white takes odd from 0 to 1, white to red leaves it at 1, and
    // red to black brings it back to 0.
    if (old == block.fill) ++block.odd;
    if (pixel == block.fill) --block.odd;
    old = pixel;
    if (block.odd == 0) settling_.push_back(index);
}

void Surface::fill(const screen::Rect& area, std::uint32_t pixel) {
    pixel &= ~k_detailed;
    const int x_end = area.x + area.w, y_end = area.y + area.h;
    for (int ty = area.y / k_tile; ty * k_tile < y_end; ++ty) {
        for (int tx = area.x / k_tile; tx * k_tile < x_end; ++tx) {
            const std::size_t index = static_cast<std::size_t>(ty) * tiles_across_ + static_cast<std::size_t>(tx);
            std::uint32_t& tile = tiles_[index];
            // The part of the area in this tile: x = 10 and w = 30 give columns 10 to 16, 16 to 32
            // and 32 to 40, ends excluded.
            const int x0 = std::max(area.x, tx * k_tile), x1 = std::min(x_end, (tx + 1) * k_tile);
            const int y0 = std::max(area.y, ty * k_tile), y1 = std::min(y_end, (ty + 1) * k_tile);
            // A fill that covers the tile's whole part of the surface makes it one colour again.
            const bool whole = x0 == tx * k_tile && y0 == ty * k_tile && x1 == std::min(width_, (tx + 1) * k_tile) &&
                               y1 == std::min(height_, (ty + 1) * k_tile);
            if (whole) {
                // release() writes the old fill into the tile, so the new colour has to be stored
                // after it.
                if (detailed(tile)) release(tile);
                tile = pixel;
                continue;
            }
            if (!detailed(tile) && tile == pixel) continue;
            Block& block = detailed(tile) ? *blocks_[block_of(tile)] : detail(tile);
            for (int y = y0; y < y1; ++y)
                std::fill(&block.pixels[(y - ty * k_tile) * k_tile + (x0 - tx * k_tile)],
                          &block.pixels[(y - ty * k_tile) * k_tile + (x1 - tx * k_tile)], pixel);
            recount(index, block);
        }
    }
}

void Surface::copy_row(int x, int y, int count, std::uint32_t* out) const {
    const int x_end = x + count;
    while (x < x_end) {
        const std::uint32_t tile = tiles_[tile_index(x, y)];
        // Up to the tile's right edge or the segment's end: 30 pixels from x = 10 go as runs of 6,
        // 16 and 8.
        const int run = std::min(x_end, (x / k_tile + 1) * k_tile) - x;
        if (detailed(tile)) std::copy_n(&blocks_[block_of(tile)]->pixels[(y % k_tile) * k_tile + x % k_tile], run, out);
        else std::fill_n(out, run, tile);
        out += run;
        x += run;
    }
}

}  // namespace runtime
