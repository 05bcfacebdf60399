/*
 * Keeps pixels in square tiles that hold either a single colour or a full block. Writing a
 * different colour gives a tile its block, and a count tracks the pixels that differ from its
 * fill. When the count reaches zero the tile is queued, and settle() later moves the block to a
 * spare list for reuse. Call reset() before touching pixels, since coordinates are not checked.
 */
#include "surface.h"

#include <algorithm>

namespace runtime {

void Surface::reset(int width, int height, std::uint32_t pixel) {
    width_ = width;
    height_ = height;
    // Rounds up so partly covered edge tiles exist: a height of 1080 gives 68 rows, the last using
    // 8 of its 16 lines.
    tiles_across_ = static_cast<std::size_t>((width + k_tile - 1) / k_tile);
    const auto tiles_down = static_cast<std::size_t>((height + k_tile - 1) / k_tile);
    tiles_.clear();
    spare_.clear();
    // Queued indices belong to the old grid and could run past a smaller one.
    settling_.clear();
    tiles_.resize(tiles_across_ * tiles_down);
    for (auto& tile : tiles_) tile.fill = pixel;
}

namespace {
constexpr std::size_t k_spare_limit = 256;
}

void Surface::detail(Tile& tile) {
    if (spare_.empty()) {
        tile.pixels = std::make_unique<std::uint32_t[]>(k_tile * k_tile);
    } else {
        tile.pixels = std::move(spare_.back());
        spare_.pop_back();
    }
    // A spare block still holds old pixels, and a count of 0 is only true once every cell equals
    // the fill.
    std::fill_n(tile.pixels.get(), k_tile * k_tile, tile.fill);
    tile.odd = 0;
}

void Surface::release(Tile& tile) {
    if (spare_.size() < k_spare_limit) spare_.push_back(std::move(tile.pixels));
    // Frees the block when the spare list is full; otherwise the pointer is already null.
    tile.pixels.reset();
}

void Surface::recount(Tile& tile) {
    // Cells of an edge tile beyond the surface keep the fill colour, so they never count as odd.
    tile.odd = static_cast<int>(k_tile * k_tile - std::count(tile.pixels.get(), tile.pixels.get() + k_tile * k_tile, tile.fill));
    if (tile.odd == 0) went_plain(static_cast<std::size_t>(&tile - tiles_.data()));
}

void Surface::settle() {
    for (std::size_t index : settling_) {
        Tile& tile = tiles_[index];
        // A tile may be queued twice, or repainted or released since, so its state is checked
        // again.
        if (tile.pixels && tile.odd == 0) release(tile);
    }
    settling_.clear();
}

void Surface::set(int x, int y, std::uint32_t pixel) {
    Tile& tile = tiles_[tile_index(x, y)];
    if (!tile.pixels) {
        if (tile.fill == pixel) return;
        detail(tile);
    }
    std::uint32_t& old = tile.pixels[(y % k_tile) * k_tile + (x % k_tile)];
    if (old == pixel) return;
    // Old and new differ here, so at most one test holds; swapping one odd colour for another
    // leaves the count alone.
    if (old == tile.fill) ++tile.odd;
    if (pixel == tile.fill) --tile.odd;
    old = pixel;
    if (tile.odd == 0) went_plain(tile_index(x, y));
}

void Surface::fill(const screen::Rect& area, std::uint32_t pixel) {
    const int x_end = area.x + area.w, y_end = area.y + area.h;
    for (int ty = area.y / k_tile; ty * k_tile < y_end; ++ty) {
        for (int tx = area.x / k_tile; tx * k_tile < x_end; ++tx) {
            Tile& tile = tiles_[static_cast<std::size_t>(ty) * tiles_across_ + static_cast<std::size_t>(tx)];
            const int x0 = std::max(area.x, tx * k_tile), x1 = std::min(x_end, (tx + 1) * k_tile);
            const int y0 = std::max(area.y, ty * k_tile), y1 = std::min(y_end, (ty + 1) * k_tile);
            // A fill that covers the tile's whole part of the surface makes it one colour again.
            const bool whole = x0 == tx * k_tile && y0 == ty * k_tile && x1 == std::min(width_, (tx + 1) * k_tile) &&
                               y1 == std::min(height_, (ty + 1) * k_tile);
            if (whole) {
                if (tile.pixels) release(tile);
                tile.fill = pixel;
                continue;
            }
            if (!tile.pixels) {
                if (tile.fill == pixel) continue;
                detail(tile);
            }
            for (int y = y0; y < y1; ++y)
                std::fill(&tile.pixels[(y - ty * k_tile) * k_tile + (x0 - tx * k_tile)],
                          &tile.pixels[(y - ty * k_tile) * k_tile + (x1 - tx * k_tile)], pixel);
            recount(tile);
        }
    }
}

void Surface::copy_row(int x, int y, int count, std::uint32_t* out) const {
    const int x_end = x + count;
    while (x < x_end) {
        const Tile& tile = tiles_[tile_index(x, y)];
        // Each run stops at a tile border: x 10 with count 30 gives 6, 16 and 8.
        const int run = std::min(x_end, (x / k_tile + 1) * k_tile) - x;
        if (tile.pixels) std::copy_n(&tile.pixels[(y % k_tile) * k_tile + (x % k_tile)], run, out);
        else std::fill_n(out, run, tile.fill);
        out += run;
        x += run;
    }
}

}  // namespace runtime
