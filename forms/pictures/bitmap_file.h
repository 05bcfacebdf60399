#pragma once
// Windows bitmap files: the little-endian fields that bitmaps and icons are made of, the info header that lays
// out their pixels, and 24-bit bitmaps read whole. The embedded pictures and the icon maker both read them here.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/runtime/picture.h"

namespace pictures {

// A file that is not what its reader takes. what() reads "NAME: REASON".
class FileFault : public std::runtime_error {
public:
    FileFault(std::string_view name, const std::string& reason);
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

// Reads the little-endian fields of a Windows file. Every read is checked against the file's end, and every
// fault is a FileFault naming the file.
class FieldReader {
public:
    FieldReader(std::string_view name, std::span<const unsigned char> bytes) : name_(name), bytes_(bytes) {}

    [[noreturn]] void fail(const std::string& reason) const;
    void need(std::size_t offset, std::size_t length, const std::string& what) const;

    std::size_t size() const { return bytes_.size(); }

    std::uint8_t u8(std::size_t offset) const {
        need(offset, 1, "a header field");
        return bytes_[offset];
    }
    std::uint16_t u16(std::size_t offset) const { return static_cast<std::uint16_t>(u8(offset) | u8(offset + 1) << 8); }
    std::uint32_t u32(std::size_t offset) const {
        return static_cast<std::uint32_t>(u16(offset)) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    // The part of the file from offset on, for a record inside it; faults still name the file.
    FieldReader from(std::size_t offset, std::size_t length, const std::string& what) const;

private:
    std::string_view name_;
    std::span<const unsigned char> bytes_;
};

// The longest side a bitmap may have; no picture of the game comes near it.
constexpr int k_largest_bitmap_side = 4096;

// How an info header lays out its pixels.
struct PixelLayout {
    int width = 0;
    int height = 0;
    bool top_down = false;  // rows stored top row first; bottom row first otherwise
};

// Bytes in one stored row of `bits` bits: rows are padded to four bytes.
inline std::size_t row_bytes(std::size_t bits) { return (bits + 31) / 32 * 4; }

// The BITMAPINFOHEADER (or a later, longer header) at the start of `header`, which must describe one plane of
// uncompressed pixels of `bits_per_pixel` bits, at most k_largest_bitmap_side a side.
PixelLayout read_info_header(const FieldReader& header, int bits_per_pixel);

// A 24-bit uncompressed bitmap file of any size, with its rows stored either way up.
struct Bitmap {
    runtime::Picture picture;  // top row first, whichever way the file stores its rows
    bool top_down = false;     // how the file stored them
};

// Reads the whole file `name`; throws FileFault when it is not such a bitmap or is cut short.
Bitmap read_bitmap(std::string_view name, std::span<const unsigned char> file);

}  // namespace pictures
