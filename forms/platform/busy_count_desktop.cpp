/*
 * Makes the whole count in one call, as no count can exceed the slice limit.
 */
#include "forms/platform/busy_count.h"

#include <limits>

namespace platform {

const std::int32_t k_busy_count_slice = std::numeric_limits<std::int32_t>::max();

void count_in_slices(std::int32_t passes, const std::function<void(std::int32_t)>& count) { count(passes); }

}  // namespace platform
