// About a million passes of the end's pause take a few milliseconds in the browser's first, quick compilation of
// the page's code, which is what runs a function called once: the page freezes no longer at a time than a desktop
// window does for the whole pause.

#include "forms/platform/busy_count.h"

#include <algorithm>

#include <emscripten.h>

namespace platform {

const std::int32_t k_busy_count_slice = 1 << 20;

void count_in_slices(std::int32_t passes, const std::function<void(std::int32_t)>& count) {
    if (passes <= k_busy_count_slice) {
        count(passes);
        return;
    }
    for (std::int32_t left = passes; left > 0;) {
        const std::int32_t slice = std::min(left, k_busy_count_slice);
        count(slice);
        left -= slice;
        if (left > 0) emscripten_sleep(0);
    }
}

}  // namespace platform
