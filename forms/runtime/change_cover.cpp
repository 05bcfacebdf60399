#include "forms/runtime/change_cover.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime {

namespace {

// Changed pixels this many unchanged ones apart or closer make one run: a rectangle of its own costs the display
// more than pushing a few pixels again.
constexpr int k_gap = 8;
// Pixels are compared in groups of this many.
constexpr int k_group = 4;
// A rectangle grows by the next row's run when that wastes at most this many pixels.
constexpr long k_waste = 64;
// An area is presented in at most this many rectangles: beyond them, the two whose joining wastes least are
// joined, again and again. The display pays for each rectangle about what it pays for some hundreds of pixels.
constexpr std::size_t k_most = 24;
// Past this many while the rows come (text, noise), the cover gives up on them and is the box around all the
// changes: joining so many would cost more than the pixels it saves.
constexpr std::size_t k_give_up = 256;

long area_of(int x0, int x1, int y0, int y1) { return static_cast<long>(x1 - x0) * (y1 - y0); }

}  // namespace

bool ChangeCover::Box::meets(const Box& other) const {
    return other.x0 < x1 && x0 < other.x1 && other.y0 < y1 && y0 < other.y1;
}

void ChangeCover::clear(const screen::Rect& area, std::span<const screen::Rect> taken) {
    open_.clear();
    done_.clear();
    taken_.clear();
    const Box within{area.x, area.x + area.w, area.y, area.y + area.h};
    for (const screen::Rect& r : taken) {
        const Box box{r.x, r.x + r.w, r.y, r.y + r.h};
        if (box.meets(within)) taken_.push_back(box);
    }
    any_ = false;
    too_many_ = false;
}

bool ChangeCover::meets_taken(const Box& box) const {
    return std::any_of(taken_.begin(), taken_.end(), [&](const Box& other) { return box.meets(other); });
}

// Whether changed pixels from x0 on in row y join a run that ends at `run_end`: next to it, or a few unchanged
// pixels off, unless another area's rectangle holds those already.
inline bool ChangeCover::joins(int run_end, int x0, int y) const {
    return run_end == x0 || (x0 - run_end <= k_gap && (taken_.empty() || !meets_taken({run_end, x0, y, y + 1})));
}

namespace {

// The pixels of groups of four that differ between two rows of up to 64 pixels, as the bits of a word: bit i for
// pixel i, all four bits of a group set where any of its pixels differs, none where none does. Without a branch
// a group, as the groups that changed and those that did not come mixed.
std::uint64_t changed_groups(const std::uint32_t* before, const std::uint32_t* after, int width) {
    static_assert(k_group == 4, "the masks below take groups of four pixels");
    std::uint64_t differ = 0;  // a bit for each pixel that differs
    int i = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: their four comparisons packed into one byte a pixel.
    for (; i + 16 <= width; i += 16) {
        __m128i same[4];
        for (int k = 0; k < 4; ++k)
            same[k] = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i + 4 * k)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(after + i + 4 * k)));
        const __m128i packed = _mm_packs_epi16(_mm_packs_epi32(same[0], same[1]), _mm_packs_epi32(same[2], same[3]));
        differ |= static_cast<std::uint64_t>(~_mm_movemask_epi8(packed) & 0xffff) << i;
    }
#endif
    for (; i < width; ++i) differ |= static_cast<std::uint64_t>(before[i] != after[i]) << i;
    // Each group's first bit gathers its four, and is then spread over them again.
    constexpr std::uint64_t k_first_of_group = 0x1111111111111111u;
    const std::uint64_t any = (differ | differ >> 1 | differ >> 2 | differ >> 3) & k_first_of_group;
    return any * 0xf;
}

}  // namespace

void ChangeCover::add_row(int x, int y, const std::uint32_t* before, const std::uint32_t* after, int width) {
    runs_.clear();
    // A run begins and ends at a group's edge, up to three unchanged pixels wider than the changed ones at each
    // end. The run being found is [start, end): the next block of changed groups widens it when it joins it, or
    // else the run is done and the block begins the next. The row is taken 64 pixels at a time.
    constexpr int k_word_pixels = 64;
    int start = -1, end = 0;
    for (int base = 0; base < width; base += k_word_pixels) {
        const int count = std::min(k_word_pixels, width - base);
        std::uint64_t changed = changed_groups(before + base, after + base, count);
        while (changed) {
            const int first = std::countr_zero(changed);
            const int ones = std::countr_one(changed >> first);
            const int from = base + first;
            const int to = std::min(base + first + ones, width);
            changed = first + ones >= 64 ? 0 : changed & (~std::uint64_t{0} << (first + ones));
            if (start >= 0 && joins(x + end, x + from, y)) {
                end = to;
                continue;
            }
            if (start >= 0) runs_.push_back({x + start, x + end, y, y + 1});
            start = from;
            end = to;
        }
    }
    if (start >= 0) runs_.push_back({x + start, x + end, y, y + 1});
    // A group's unchanged pixels can lie in another area's rectangle: there the row's runs are found pixel by
    // pixel instead, which keeps them off it.
    if (!taken_.empty() && std::any_of(runs_.begin(), runs_.end(), [&](const Box& run) { return meets_taken(run); }))
        find_runs_exactly(x, y, before, after, width);
    if (!runs_.empty()) {
        const Box row{runs_.front().x0, runs_.back().x1, y, y + 1};
        bounds_ = any_ ? Box{std::min(bounds_.x0, row.x0), std::max(bounds_.x1, row.x1), bounds_.y0, row.y1} : row;
        any_ = true;
    }
    if (!too_many_) join_row(y);
}

void ChangeCover::find_runs_exactly(int x, int y, const std::uint32_t* before, const std::uint32_t* after, int width) {
    runs_.clear();
    for (int i = 0; i < width; ++i)
        if (before[i] != after[i]) add_run(x + i, x + i + 1, y);
}

// Adds changed pixels [x0, x1) of row y, left of none found before, to the row's runs.
void ChangeCover::add_run(int x0, int x1, int y) {
    if (!runs_.empty() && joins(runs_.back().x1, x0, y)) {
        runs_.back().x1 = x1;
        return;
    }
    runs_.push_back({x0, x1, y, y + 1});
}

// The rows are taken in bands: a band goes on down while each of its rectangles can take the next row's run of
// the same rank, left to right, widened by few pixels and still left of the next; otherwise it ends and the row
// begins a new one. The rectangles of a band lie side by side and bands one under another, so none overlaps
// another.
void ChangeCover::join_row(int y) {
    // Most often the row's runs are the band's own columns again (a sprite's rows): the band grows a row.
    if (taken_.empty() && !open_.empty() && open_.size() == runs_.size() &&
        std::equal(open_.begin(), open_.end(), runs_.begin(),
                   [](const Box& box, const Box& run) { return box.x0 == run.x0 && box.x1 == run.x1; })) {
        for (Box& box : open_) box.y1 = y + 1;
        return;
    }
    bool goes_on = !open_.empty() && open_.size() == runs_.size();
    for (std::size_t i = 0; goes_on && i < runs_.size(); ++i) {
        const Box& box = open_[i];
        const Box& run = runs_[i];
        const Box bigger{std::min(box.x0, run.x0), std::max(box.x1, run.x1), box.y0, y + 1};
        const long waste = area_of(bigger.x0, bigger.x1, bigger.y0, bigger.y1) -
                           area_of(box.x0, box.x1, box.y0, box.y1) - (run.x1 - run.x0);
        const bool clear_of_next = i + 1 == runs_.size() || bigger.x1 <= std::min(open_[i + 1].x0, runs_[i + 1].x0);
        const bool clear_of_last = i == 0 || next_.back().x1 <= bigger.x0;
        if (waste > k_waste || !clear_of_next || !clear_of_last) goes_on = false;
        else if (bigger.x0 != box.x0 || bigger.x1 != box.x1 ? meets_taken(bigger)
                                                            : meets_taken({bigger.x0, bigger.x1, y, y + 1}))
            goes_on = false;
        else {
            if (i == 0) next_.clear();
            next_.push_back(bigger);
        }
    }
    if (goes_on) {
        open_.swap(next_);
    } else {
        done_.insert(done_.end(), open_.begin(), open_.end());
        open_.assign(runs_.begin(), runs_.end());
    }
    next_.clear();
    if (open_.size() + done_.size() > k_give_up) too_many_ = true;
}

// Joins rectangles until at most k_most are left, the pair that wastes least first; a joined rectangle takes in
// any other it comes to overlap. A join that would overlap another area's rectangle is not made.
void ChangeCover::reduce(std::vector<Box>& boxes) const {
    auto joined = [](const Box& a, const Box& b) {
        return Box{std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
    };
    auto area = [](const Box& b) { return area_of(b.x0, b.x1, b.y0, b.y1); };
    while (boxes.size() > k_most) {
        std::size_t first = 0, second = 0;
        long least = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box both = joined(boxes[i], boxes[j]);
                const long waste = area(both) - area(boxes[i]) - area(boxes[j]);
                if ((least < 0 || waste < least) && !meets_taken(both)) first = i, second = j, least = waste;
            }
        if (least < 0) return;
        Box merged = joined(boxes[first], boxes[second]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(second));
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(first));
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t k = 0; k < boxes.size() && !grew; ++k) {
                const Box& other = boxes[k];
                if (merged.meets(other)) {
                    merged = joined(merged, other);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k));
                    grew = true;
                }
            }
        }
        boxes.push_back(merged);
    }
}

void ChangeCover::finish(std::vector<screen::Rect>& out) {
    if (!any_) return;
    if (too_many_) {
        out.push_back({bounds_.x0, bounds_.y0, bounds_.x1 - bounds_.x0, bounds_.y1 - bounds_.y0});
        return;
    }
    done_.insert(done_.end(), open_.begin(), open_.end());
    open_.clear();
    reduce(done_);
    for (const Box& box : done_) out.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
}

}  // namespace runtime
