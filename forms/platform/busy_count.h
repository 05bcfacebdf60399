#pragma once
// A busy count, such as the end's pause, where the platform needs its turn now and then. A desktop window keeps
// what it shows while a program counts; a browser's page paints and takes input only while the program gives it
// back to the browser, so there the count is made in slices, with the page's turn between them.

#include <cstdint>
#include <functional>

namespace platform {

// The most passes that are counted without the platform's turn: the whole count on a desktop.
extern const std::int32_t k_busy_count_slice;

// Counts `passes` by calling `count` with slices of at most k_busy_count_slice passes, in order, that add up to
// `passes`; a count of no more than one slice (zero or fewer passes included) is one call, with `passes`.
void count_in_slices(std::int32_t passes, const std::function<void(std::int32_t)>& count);

}  // namespace platform
