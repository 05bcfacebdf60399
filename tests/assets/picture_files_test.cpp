// The decoders refuse a damaged file outright, naming it, rather than decode whatever it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "forms/pictures/bitmap_file.h"
#include "game/pictures.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The embedded files are read-only spans, so the tests do their damage to a copy.
Bytes copy_of(std::span<const unsigned char> file) { return Bytes(file.begin(), file.end()); }

// Reads four bytes, lowest first, with no bounds check: at + 3 must lie within the bytes. The top
// byte is made unsigned before its shift, since as an int a value of 0x80 or more would reach the
// sign bit.
std::uint32_t u32_at(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The inverse of u32_at, lowest byte first, overwriting in place without growing the file. A
// height of -55 arrives as 0xFFFFFFC9 and is stored as C9 FF FF FF.
void put_u32_at(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// One way to spoil a good file: apply changes the bytes in place, and what names the case in a
// failure message.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
};

// Expects the call to throw std::logic_error whose message names the file.
void expect_refused(const std::function<void()>& decode, const std::string& name, const char* what) {
    // Returning normally is a failure, and so is a logic_error that does not name the file. An
    // exception of another type is not caught here and fails the test through the framework.
    try {
        decode();
        ADD_FAILURE() << what << ": decoded";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << what << ": " << error.what();
    }
}

TEST(PictureFiles, DamagedBitmapIsRefused) {
    // Offsets are those of a BMP file: pixel data offset at 10, info header size at 14, height at
    // 22, bits a pixel at 28, compression at 30. The two headers take 14 + 40 = 54 bytes, so a
    // resize to 54 leaves no pixels and a pixel offset of 20 points into the info header.
    const Damage damages[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut short by a byte", [](Bytes& b) { b.pop_back(); }},
        {"cut to its headers", [](Bytes& b) { b.resize(54); }},
        {"no signature", [](Bytes& b) { b[0] = 'X'; }},
        {"32 bits a pixel", [](Bytes& b) { b[28] = 32; }},
        {"compressed", [](Bytes& b) { b[30] = 1; }},
        {"rows top-down", [](Bytes& b) { put_u32_at(b, 22, static_cast<std::uint32_t>(-55)); }},
        {"pixels past the end", [](Bytes& b) { put_u32_at(b, 10, u32_at(b, 10) + 4); }},
        {"pixels inside the headers", [](Bytes& b) { put_u32_at(b, 10, 20); }},
        {"a short info header", [](Bytes& b) { put_u32_at(b, 14, 12); }},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case, so that damages do not add up and each refusal is due to one
        // fault alone.
        Bytes file = copy_of(assets::alien_bmp());
        damage.apply(file);
        expect_refused([&] { game::decode_bitmap("alien.bmp", file, 70, 55); }, "alien.bmp", damage.what);
    }
}

TEST(PictureFiles, BitmapOfAnotherSizeIsRefused) {
    // The file is undamaged here; only the height asked for, 47, disagrees with its 55 rows.
    expect_refused([] { game::decode_bitmap("alien.bmp", assets::alien_bmp(), 70, 47); }, "alien.bmp",
                   "70 x 55 decoded as 70 x 47");
}

// A 2 x 2 bitmap: bottom row blue, green; top row red, white; rows padded to eight bytes.
const Bytes k_tiny_bitmap = {
    'B', 'M', 70,  0,   0,   0,   0, 0, 0, 0, 54, 0, 0, 0,                                  // file header
    40,  0,   0,   0,   2,   0,   0, 0, 2, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,  // info header
    0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0,  0, 0, 0, 0,  0,                           //
    255, 0,   0,   0,   255, 0,   0, 0,                                                     // bottom row (B, G, R)
    0,   0,   255, 255, 255, 255, 0, 0,                                                     // top row
};

// The ASSERTs come first because the lookups below need a 2 x 2 picture; a failed one leaves this
// helper only. Row 0 is the top row although it is stored last, and its first pixel, stored as 0,
// 0, 255, must come out as 0xFF0000.
void expect_tiny_picture(const runtime::Picture& picture) {
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.at(0, 0), 0xFF0000u);
    EXPECT_EQ(picture.at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(picture.at(0, 1), 0x0000FFu);
    EXPECT_EQ(picture.at(1, 1), 0x00FF00u);
}

TEST(PictureFiles, BitmapRowsAreReadBottomUpAsRedGreenBlue) {
    expect_tiny_picture(game::decode_bitmap("tiny.bmp", k_tiny_bitmap, 2, 2));
}

// The reader behind the embedded pictures takes any size and either row order; the icon maker reads with it.
TEST(PictureFiles, BitmapReaderTakesRowsStoredTopDown) {
    Bytes top_down = k_tiny_bitmap;
    // A negative height marks rows stored top-down. With the two eight-byte rows at 54 and 62
    // swapped as well, the file describes the same picture as before, so the same expectations
    // serve for both orders.
    put_u32_at(top_down, 22, static_cast<std::uint32_t>(-2));
    std::swap_ranges(top_down.begin() + 54, top_down.begin() + 62, top_down.begin() + 62);
    const pictures::Bitmap bitmap = pictures::read_bitmap("tiny.bmp", top_down);
    EXPECT_TRUE(bitmap.top_down);
    expect_tiny_picture(bitmap.picture);
    EXPECT_FALSE(pictures::read_bitmap("tiny.bmp", k_tiny_bitmap).top_down);

    // Its faults name the file, and are no logic_error: a file outside the build is not a fault of the build.
    top_down.pop_back();
    // The logic_error handler stands first on purpose: if FileFault were derived from logic_error,
    // that handler would take it and the test would fail.
    try {
        pictures::read_bitmap("tiny.bmp", top_down);
        ADD_FAILURE() << "a bitmap cut short was read";
    } catch (const std::logic_error& error) {
        ADD_FAILURE() << "a logic_error: " << error.what();
    } catch (const pictures::FileFault& fault) {
        EXPECT_EQ(std::string(fault.what()), "tiny.bmp: " + fault.reason());
        EXPECT_EQ(fault.reason(), "its header gives 70 bytes, the file has 69");
    }
}

TEST(PictureFiles, DamagedPointerIsRefused) {
    // Where the first image (32 x 32) of the icon lies, from its directory entry.
    const Bytes original = copy_of(assets::pointer_ico());
    // An icon file starts with a 6-byte header followed by its directory entries, and an entry
    // keeps its image's offset in its bytes 12 to 15, here bytes 18 to 21 of the file.
    const std::size_t image = u32_at(original, 6 + 12);
    // The pixel bits follow a 40-byte info header and a palette of two 4-byte entries.
    const std::size_t xor_image = image + 40 + 8;

    // Offsets below 40 from image fall in its info header: bits a pixel at 14, compression at 16,
    // colours used at 32. Byte 40 is the first palette entry. In a one-bit image 0x80 sets the
    // leftmost pixel of the first stored row to palette entry 1. The directory's byte 6 is the
    // first entry's width, so writing 48 there leaves no entry that claims 32 x 32.
    const Damage damages[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"a cursor, not an icon", [](Bytes& b) { b[2] = 2; }},
        {"no 32 x 32 image", [](Bytes& b) { b[6] = 48; }},
        {"its image past the end", [](Bytes& b) { put_u32_at(b, 6 + 12, static_cast<std::uint32_t>(b.size())); }},
        {"4 bits a pixel", [image](Bytes& b) { b[image + 14] = 4; }},
        {"compressed", [image](Bytes& b) { b[image + 16] = 1; }},
        {"a white pixel", [xor_image](Bytes& b) { b[xor_image] = 0x80; }},
        {"a palette entry that is not black", [image](Bytes& b) { b[image + 40] = 0xFF; }},
        {"a third palette entry", [image](Bytes& b) { b[image + 32] = 3; }},
    };
    for (const Damage& damage : damages) {
        Bytes file = original;
        damage.apply(file);
        expect_refused([&] { game::decode_pointer("pointer.ico", file, 32); }, "pointer.ico", damage.what);
    }
}

TEST(PictureFiles, PointerOfAnotherSizeIsRefused) {
    expect_refused([] { game::decode_pointer("pointer.ico", assets::pointer_ico(), 48); }, "pointer.ico",
                   "no 48 x 48 image");
}

}  // namespace
