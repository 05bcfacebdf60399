#include "forms/platform/busy_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using platform::k_busy_count_slice;

std::vector<std::int32_t> slices_of(std::int32_t passes) {
    std::vector<std::int32_t> slices;
    platform::count_in_slices(passes, [&](std::int32_t slice) { slices.push_back(slice); });
    return slices;
}

// Every pass is counted, in slices no larger than the platform's, and a count that fits one slice (none or
// fewer passes too) stays one call with the count as asked; the end's 18,000,000 passes among them.
TEST(BusyCount, CountsEveryPassInSlicesNoLargerThanThePlatformsTurnAllows) {
    const std::int64_t slice = k_busy_count_slice;
    for (const std::int64_t passes : {std::int64_t{-5}, std::int64_t{0}, std::int64_t{1}, slice - 1, slice,
                                      std::int64_t{18000000}, std::int64_t{2147483647}}) {
        SCOPED_TRACE(passes);
        const auto slices = slices_of(static_cast<std::int32_t>(passes));
        const std::int64_t expected_calls = passes <= slice ? 1 : (passes + slice - 1) / slice;
        ASSERT_EQ(static_cast<std::int64_t>(slices.size()), expected_calls);
        EXPECT_EQ(std::accumulate(slices.begin(), slices.end(), std::int64_t{0}), passes);
        for (const std::int32_t counted : slices) {
            EXPECT_LE(counted, k_busy_count_slice);
            if (passes > 0) {
                EXPECT_GT(counted, 0);
            }
        }
    }
}

}  // namespace
