#pragma once
// Number conversions and random numbers with the forms runtime's rules: conversions to 16 and 32 bits round
// half to even and raise Overflow out of range; Int is floor; Rnd is a 24-bit linear congruential generator.

#include <cstdint>

namespace runtime {

using Integer = std::int16_t;  // 16-bit signed
using Long = std::int32_t;     // 32-bit signed
using Single = float;

// Round half to even to a 16-bit integer; Overflow when the rounded value does not fit (NaN does not fit).
Integer CInt(double value);
// Round half to even to a 32-bit integer; Overflow when the rounded value does not fit.
Long CLng(double value);
// Floor, as the runtime's Int.
double Int(double value);

// The runtime's random generator: x = (x * 1140671485 + 12820163) mod 2^24, each result x / 2^24.
class Random {
public:
    static constexpr std::uint32_t k_initial_state = 0x50000;

    // The next single in [0, 1).
    Single next();
    // Seed from the clock, as Randomize without an argument does.
    void randomize_from_clock();
    // Set the generator's state directly; tests and benchmarks use this for repeatable runs.
    void seed(std::uint32_t state) { state_ = state & 0xFFFFFFu; }
    // Seed, and keep the seed through later clock seeding, so that a whole run repeats exactly.
    void fix_seed(std::uint32_t state) {
        seed(state);
        fixed_ = true;
    }
    std::uint32_t state() const { return state_; }
    // How many numbers have been drawn since construction; lets a test see when numbers were drawn.
    std::uint64_t draws() const { return draws_; }

private:
    std::uint32_t state_ = k_initial_state;
    std::uint64_t draws_ = 0;
    bool fixed_ = false;
};

// A fixed-bounds array with checked subscripts, as the program's own arrays are declared (0 To 100).
template <typename T, int Low, int High>
class CheckedArray {
public:
    T& operator()(long index) {
        check(index);
        return items_[index - Low];
    }
    const T& operator()(long index) const {
        check(index);
        return items_[index - Low];
    }

private:
    static void check(long index);
    T items_[High - Low + 1]{};
};

[[noreturn]] void raise_subscript_out_of_range();

template <typename T, int Low, int High>
void CheckedArray<T, Low, High>::check(long index) {
    if (index < Low || index > High) raise_subscript_out_of_range();
}

}  // namespace runtime
