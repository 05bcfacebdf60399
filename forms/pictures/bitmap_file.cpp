/*
 * Turns a 24-bit bitmap file held in memory into pixels of the form 0xRRGGBB, top row first.
 * read_bitmap checks the signature and the stated file size, then takes bounded FieldReader views
 * of the info header and of the pixel rows, so offsets in each view count from its own start. A
 * failed check throws a FileFault carrying the file's name, and the picture is allocated only once
 * its rows are known to fit.
 */
#include "forms/pictures/bitmap_file.h"

#include <vector>

namespace pictures {

namespace {

constexpr std::size_t k_file_header_size = 14;
constexpr std::size_t k_info_header_size = 40;
constexpr std::uint32_t k_bi_rgb = 0;  // uncompressed

}  // namespace

FileFault::FileFault(std::string_view name, const std::string& reason)
    : std::runtime_error(std::string(name) + ": " + reason), name_(name), reason_(reason) {}

void FieldReader::fail(const std::string& reason) const { throw FileFault(name_, reason); }

void FieldReader::need(std::size_t offset, std::size_t length, const std::string& what) const {
    // Comparing length with the bytes left, not offset + length with the size, keeps a huge value
    // from wrapping round; the first test keeps the subtraction from doing so.
    if (offset > bytes_.size() || length > bytes_.size() - offset) {
        fail(what + " runs past the end of the file");
    }
}

FieldReader FieldReader::from(std::size_t offset, std::size_t length, const std::string& what) const {
    need(offset, length, what);
    return FieldReader(name_, bytes_.subspan(offset, length));
}

PixelLayout read_info_header(const FieldReader& header, int bits_per_pixel) {
    if (header.u32(0) < k_info_header_size) {
        header.fail("its info header is " + std::to_string(header.u32(0)) + " bytes, too short");
    }
    if (header.u16(12) != 1) {
        header.fail("it has " + std::to_string(header.u16(12)) + " planes");
    }
    if (header.u16(14) != bits_per_pixel) {
        header.fail("it has " + std::to_string(header.u16(14)) + " bits a pixel, not " +
                    std::to_string(bits_per_pixel));
    }
    if (header.u32(16) != k_bi_rgb) {
        header.fail("it is compressed");
    }
    // A negative height stands for rows stored top-down. The range is checked before the height is negated.
    const std::int32_t width = header.i32(4);
    const std::int32_t stored_height = header.i32(8);
    if (width < 1 || width > k_largest_bitmap_side || stored_height == 0 || stored_height < -k_largest_bitmap_side ||
        stored_height > k_largest_bitmap_side) {
        header.fail("its size, " + std::to_string(width) + " x " + std::to_string(stored_height) + ", is out of range");
    }
    return {width, stored_height < 0 ? -stored_height : stored_height, stored_height < 0};
}

Bitmap read_bitmap(std::string_view name, std::span<const unsigned char> file) {
    const FieldReader bitmap(name, file);
    // The size comes first because indexing a span is unchecked.
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
        bitmap.fail("it is not a Windows bitmap: it does not begin with BM");
    }
    bitmap.need(0, k_file_header_size + k_info_header_size, "the headers");
    if (bitmap.u32(2) != file.size()) {
        bitmap.fail("its header gives " + std::to_string(bitmap.u32(2)) + " bytes, the file has " +
                    std::to_string(file.size()));
    }
    // This view runs to the end of the file, since the info header states its own length and may
    // exceed 40 bytes.
    const FieldReader info = bitmap.from(k_file_header_size, file.size() - k_file_header_size, "the info header");
    const PixelLayout layout = read_info_header(info, 24);

    const std::size_t pixels_offset = bitmap.u32(10);
    // With a 40-byte info header the pixels start at byte 54 or later; a gap before them is
    // accepted.
    if (pixels_offset < k_file_header_size + info.u32(0)) {
        bitmap.fail("its pixels begin inside its headers");
    }
    const auto width = static_cast<std::size_t>(layout.width);
    const auto height = static_cast<std::size_t>(layout.height);
    // A width of 3 gives 72 bits, rounded up to 12 bytes: 9 of pixels and 3 of padding.
    const std::size_t stride = row_bytes(24 * width);
    const FieldReader rows = bitmap.from(pixels_offset, stride * height, "the pixel rows");

    Bitmap read{{layout.width, layout.height, std::vector<std::uint32_t>(width * height)}, layout.top_down};
    for (std::size_t y = 0; y < height; ++y) {
        // In a bottom-up file of height 3, y = 0 reads stored row 2.
        const std::size_t row = (layout.top_down ? y : height - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = row + 3 * x;
            const std::uint32_t blue = rows.u8(at);
            const std::uint32_t green = rows.u8(at + 1);
            const std::uint32_t red = rows.u8(at + 2);
            // Stored bytes 10 20 30 (hex) become 0x302010.
            read.picture.pixels[y * width + x] = red << 16 | green << 8 | blue;
        }
    }
    return read;
}

}  // namespace pictures
