// Conversions, floor, the random generator and checked arrays: the arithmetic the game's rules stand on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "forms/runtime/errors.h"
#include "forms/runtime/numerics.h"

namespace {

using runtime::CheckedArray;
using runtime::CInt;
using runtime::CLng;
using runtime::RuntimeError;

// The runtime error number a call raises, or nothing when it returns.
template <typename F>
std::optional<int> error_of(F&& f) {
    // Only a RuntimeError becomes a number. An exception of another type passes through and fails
    // the test, and whatever f returns is dropped.
    try {
        f();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return std::nullopt;
}

// NaN compares false with every bound, so a range check that only asks whether a value lies
// outside its limits would let it through.
constexpr double k_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double k_inf = std::numeric_limits<double>::infinity();

struct ConversionCase {
    double value;
    std::optional<long> expected;  // nothing: Overflow
};

TEST(Numerics, CIntRoundsHalfToEvenAndOverflowsOutside16Bits) {
    // The range is judged after rounding, which makes the two ends differ: 32767.5 ties to the
    // even 32768 and overflows, while -32768.5 ties to the even -32768 and still fits.
    const ConversionCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49999, 0},
        {2.51, 3},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {40000, std::nullopt},
        {k_nan, std::nullopt},
        {k_inf, std::nullopt},
        {-k_inf, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.expected) {
            EXPECT_EQ(CInt(c.value), *c.expected);
        } else {
            EXPECT_EQ(error_of([&] { CInt(c.value); }), 6);
        }
    }
}

TEST(Numerics, CLngRoundsHalfToEvenAndOverflowsOutside32Bits) {
    // The same rule at the 32-bit ends: 2147483647.5 goes to 2147483648, one too many, and
    // -2147483648.5 to -2147483648, which fits. A double holds these halves exactly.
    const ConversionCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {-2.5, -2},
        {32767.5, 32768},  // fits 32 bits where CInt overflows
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.5, -2147483648L},
        {-2147483648.6, std::nullopt},
        {k_nan, std::nullopt},
        {k_inf, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.expected) {
            EXPECT_EQ(CLng(c.value), *c.expected);
        } else {
            EXPECT_EQ(error_of([&] { CLng(c.value); }), 6);
        }
    }
}

TEST(Numerics, OverflowIsReportedByNumberAndName) {
    try {
        CInt(32768);
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.report(), "korvane: runtime error 6: Overflow");
    }
}

TEST(Numerics, IntIsFloorAlsoForNegatives) {
    // Negative fractions tell floor from truncation: -2.1 gives -3, not -2. They also tell it from
    // CInt, which takes -0.5 to 0 where floor gives -1.
    const std::pair<double, double> cases[] = {{1.9, 1}, {-0.5, -1}, {-1, -1}, {-2.1, -3}, {0, 0}, {7315.99, 7315}};
    for (const auto& [value, floor] : cases) EXPECT_EQ(runtime::Int(value), floor) << value;
}

// x = (x * 1140671485 + 12820163) mod 2^24, each result x / 2^24, worked out by hand from the seeds below.
TEST(Random, FollowsTheLinearCongruentialSequenceFromASetSeed) {
    struct Sequence {
        std::uint32_t seed;
        std::vector<std::uint32_t> states;
    };
    // From seed 0 the product vanishes, so the first state is the increment itself, 12820163.
    // 0x1FFFFFF keeps 16777215, which acts as -1 modulo 2^24: 12820163 - 1140671485 + 68 * 2^24 =
    // 12999366.
    const Sequence sequences[] = {
        {0, {12820163, 6000250, 1792853, 11870404}},
        {runtime::Random::k_initial_state, {11837123, 8949370, 9722709}},
        {0x1FFFFFF, {12999366}},  // only the low 24 bits of a seed count
    };
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.seed);
        runtime::Random random;
        random.seed(s.seed);
        // next() advances the state and then scales it, so state() afterwards is the numerator of
        // the value just returned. A state below 2^24 fits a float exactly and dividing by a power
        // of two loses nothing, hence the exact comparison.
        for (std::uint32_t state : s.states) {
            EXPECT_EQ(random.next(), static_cast<float>(state) / 16777216.0f);
            EXPECT_EQ(random.state(), state);
        }
    }
    // Unseeded, the generator starts where the classic one does.
    runtime::Random unseeded;
    // These decimals are rounded to a few digits, so they are compared with a tolerance.
    EXPECT_FLOAT_EQ(unseeded.next(), 0.7055475f);
    EXPECT_FLOAT_EQ(unseeded.next(), 0.533424f);
}

TEST(Random, StaysBelowOneAndCountsDraws) {
    runtime::Random random;
    // 12895468 is the state whose successor is 2^24 - 1, the largest: the result must still be below 1.
    random.seed(12895468);
    // 16777215 needs 24 bits, just what a float's significand holds, so the quotient stays at 1 -
    // 2^-24 instead of rounding up to 1.
    const float largest = random.next();
    EXPECT_EQ(random.state(), 16777215u);
    EXPECT_LT(largest, 1.0f);
    EXPECT_EQ(largest, 16777215.0f / 16777216.0f);
    for (int i = 0; i < 1 << 16; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    // The extra one is the draw of the largest value above; the count runs on from construction.
    EXPECT_EQ(random.draws(), (1u << 16) + 1);
    random.seed(5);
    random.randomize_from_clock();
    EXPECT_EQ(random.draws(), (1u << 16) + 1) << "seeding draws nothing";
}

TEST(Random, AFixedSeedSurvivesClockSeeding) {
    runtime::Random fixed, plain;
    // plain is the reference: an ordinary seed must lead to the same first draw as a fixed one.
    fixed.fix_seed(1234);
    plain.seed(1234);
    fixed.randomize_from_clock();
    EXPECT_EQ(fixed.state(), 1234u);
    EXPECT_EQ(fixed.next(), plain.next());
}

TEST(CheckedArray, RaisesSubscriptOutOfRangeOutsideItsBounds) {
    // Both bounds are inclusive, so this holds 101 elements and index 100 is valid.
    CheckedArray<float, 0, 100> stars;
    stars(0) = 1.5f;
    stars(100) = 2.5f;
    EXPECT_EQ(stars(0), 1.5f);
    EXPECT_EQ(stars(100), 2.5f);
    EXPECT_EQ(stars(50), 0.0f) << "elements start at 0";
    // -1 and 101 lie just past the bounds. 40000 is beyond 16 bits as well, yet must raise error 9
    // and not Overflow.
    for (long index : {-1L, 101L, -32768L, 40000L}) {
        try {
            stars(index) = 9;
            FAIL() << "no error at " << index;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 9);
            EXPECT_STREQ(error.what(), "Subscript out of range");
        }
    }
    // The refused writes of 9 must have left the end elements as they were.
    EXPECT_EQ(stars(0), 1.5f);
    EXPECT_EQ(stars(100), 2.5f);
}

}  // namespace
