// Reading a file given by name: as much of a regular file as the limit allows, and nothing of what is not one.

#include "forms/platform/regular_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace platform_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using platform::read_regular_file;

// Each instance owns a fresh directory under the system's temporary one and removes it with all
// its contents when it goes out of scope, even when an ASSERT leaves the test early. The clock
// count in the name keeps instances apart.
class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() /
                ("korvane-file-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        // The overload taking an error code doesn't throw on a failed removal; an exception
        // leaving the destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path write(const std::string& name, const Bytes& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path to read.
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_ / name;
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Byte i is i * 7 modulo 256, so byte 37 is 259 - 256 = 3. As 7 is odd, the pattern repeats only
// every 256 bytes, and a read shifted by less than that shows.
Bytes counting_bytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

TEST(RegularFile, IsReadUpToTheLimit) {
    const Folder dir;
    const Bytes bytes = counting_bytes(10'000);
    dir.write("file", bytes);
    const struct {
        std::uintmax_t limit;
        std::size_t read;
    } cases[] = {{1'000'000, 10'000}, {10'000, 10'000}, {9'999, 9'999}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(read_regular_file(dir / "file", c.limit), Bytes(bytes.begin(), bytes.begin() + c.read));
    }
}

TEST(RegularFile, WhatHoldsNoBytesToReadIsNothing) {
    const Folder dir;
    dir.write("empty", {});
    dir.write("file", counting_bytes(100));
    fs::create_directory(dir / "folder");
    EXPECT_EQ(read_regular_file(dir / "empty", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir / "missing", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir / "folder", 1000), std::nullopt);
    EXPECT_EQ(read_regular_file(dir / "file", 0), std::nullopt);
    EXPECT_FALSE(platform::RegularFile::open(dir / "folder"));
    EXPECT_FALSE(platform::RegularFile::open(dir / "empty"));
}

// The font renderer reads where it likes, as often as it likes: each read gives the bytes at its offset, and a
// read past the end gives none.
TEST(RegularFile, ReadsAtAnyOffset) {
    const Folder dir;
    const Bytes bytes = counting_bytes(5'000);
    std::optional<platform::RegularFile> file = platform::RegularFile::open(dir.write("file", bytes));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 5'000u);
    // The offsets jump back and forth, so no read can lean on where the last one stopped. At 4,999
    // one byte is left, so n is 1, not 100.
    for (const std::uintmax_t offset : {4'000u, 0u, 4'999u, 17u}) {
        SCOPED_TRACE(offset);
        Bytes got(100);
        const std::size_t n = file->read_at(offset, got.data(), got.size());
        ASSERT_EQ(n, std::min<std::uintmax_t>(100, 5'000 - offset));
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                               bytes.begin() + static_cast<std::ptrdiff_t>(offset)));
    }
    std::uint8_t byte = 0;
    EXPECT_EQ(file->read_at(5'000, &byte, 1), 0u);
    // An offset of 2^62 still fits a signed 64-bit integer.
    EXPECT_EQ(file->read_at(1ull << 62, &byte, 1), 0u);
    const platform::RegularFile moved = std::move(*file);
    EXPECT_EQ(moved.read_at(1, &byte, 1), 1u);
    EXPECT_EQ(byte, 7);
}

}  // namespace
}  // namespace platform_test
