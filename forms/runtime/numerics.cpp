#include "forms/runtime/numerics.h"

#include <chrono>
#include <cmath>

#include "forms/runtime/errors.h"

namespace runtime {

namespace {

// nearbyint rounds half to even in the default rounding mode, which the program never changes.
double round_half_even(double value) { return std::nearbyint(value); }

}  // namespace

Integer CInt(double value) {
    const double rounded = round_half_even(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise_overflow();
    return static_cast<Integer>(rounded);
}

Long CLng(double value) {
    const double rounded = round_half_even(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) raise_overflow();
    return static_cast<Long>(rounded);
}

double Int(double value) { return std::floor(value); }

Single Random::next() {
    state_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * 1140671485u + 12820163u) & 0xFFFFFFu);
    ++draws_;
    return static_cast<Single>(state_) / 16777216.0f;
}

void Random::randomize_from_clock() {
    if (fixed_) return;
    // Mix the clock's low bits into the middle of the state, keeping the generator's 24 bits.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    const std::uint32_t mixed = static_cast<std::uint32_t>(ticks ^ (ticks >> 24) ^ (ticks >> 48));
    state_ = (state_ ^ (mixed << 8) ^ mixed) & 0xFFFFFFu;
}

}  // namespace runtime
