#pragma once
// What of an area of the frame a paint really changed, as a few rectangles to present. A sprite's box moves
// whole, but most of its pixels are the same before and after (its black margins, the parts of its picture that
// overlap), and pushing the box would bring the display two to three times the pixels that changed. Fed the area
// row by row, before and after composing, the cover finds the runs of changed pixels in each row (runs a few
// pixels apart count as one) and joins them down the rows into rectangles while a join wastes few pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "forms/screen/screen.h"

namespace runtime {

class ChangeCover {
public:
    // Starts a new area. `taken` are the rectangles that other areas of the paint present: none of this area's
    // overlaps them (their pixels, composed already, are no change here).
    void clear(const screen::Rect& area, std::span<const screen::Rect> taken = {});
    // One row of the area, `width` pixels from (x, y): what the frame held before and holds now. Rows come from
    // the top down.
    void add_row(int x, int y, const std::uint32_t* before, const std::uint32_t* after, int width);
    // Appends the rectangles that cover every changed pixel of the area, none overlapping another (but for an area
    // of a great many runs, text or noise, which is covered by the one box around its changes).
    void finish(std::vector<screen::Rect>& out);

private:
    struct Box {
        int x0, x1, y0, y1;  // [x0, x1) x [y0, y1)
        bool meets(const Box& other) const;
    };
    bool meets_taken(const Box& box) const;
    void find_runs_exactly(int x, int y, const std::uint32_t* before, const std::uint32_t* after, int width);
    bool joins(int run_end, int x0, int y) const;
    void add_run(int x0, int x1, int y);
    void join_row(int y);
    void reduce(std::vector<Box>& boxes) const;

    std::vector<Box> taken_;
    std::vector<Box> runs_;  // this row's, one pixel high
    std::vector<Box> open_;  // the band that reaches the row above, left to right
    std::vector<Box> done_;
    std::vector<Box> next_;
    // Every changed pixel lies within; past a great many rectangles (text, noise) the cover is this box alone.
    Box bounds_{0, 0, 0, 0};
    bool any_ = false;
    bool too_many_ = false;
};

}  // namespace runtime
