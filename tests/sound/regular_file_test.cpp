// Reading a sound's file: as much of a regular file as the limit allows, and nothing of what is not one.

#include "wave_builder.h"

#include "playfield/sound/regular_file.h"

#include <gtest/gtest.h>

namespace sound_test {
namespace {

namespace fs = std::filesystem;
using sound::read_regular_file;

Bytes counting_bytes(std::size_t count) {
    // The product is cut to its low byte, so byte 37 holds 259 - 256 = 3. As 7 is odd, the pattern
    // repeats only every 256 bytes, and a read that starts at the wrong place shows.
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

TEST(RegularFile, IsReadUpToTheLimit) {
    TempDir dir;
    const Bytes bytes = counting_bytes(10'000);
    write_file(dir.path() / "file", bytes);
    // The limits lie far above the size, at it, one below it and at a single byte: a file over the
    // limit is cut to its first bytes, not refused.
    const struct {
        std::uintmax_t limit;
        std::size_t read;
    } cases[] = {{1'000'000, 10'000}, {10'000, 10'000}, {9'999, 9'999}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(read_regular_file(dir.path() / "file", c.limit), Bytes(bytes.begin(), bytes.begin() + c.read));
    }
}

TEST(RegularFile, WhatHoldsNoBytesToReadIsNothing) {
    TempDir dir;
    write_file(dir.path() / "empty", {});
    write_file(dir.path() / "file", counting_bytes(100));
    fs::create_directory(dir.path() / "folder");
    // An empty file gives nullopt rather than empty Bytes, and so does a limit of 0 below.
    EXPECT_EQ(read_regular_file(dir.path() / "empty", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir.path() / "missing", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir.path() / "folder", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir.path() / "file", 0), std::nullopt);
}

}  // namespace
}  // namespace sound_test
