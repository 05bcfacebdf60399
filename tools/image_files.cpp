/*
 * Serialises a canvas as a bitmap file and pointer masks as an icon file, appending each field to
 * a byte vector in file order. Both formats share the info header writer and the row padding rule.
 * Sizes and offsets stand ahead of the data they describe, so they are computed up front for a
 * bitmap, while an icon's images are encoded first and then measured. Any change to a header's
 * fields must keep those sums in step.
 */
#include "tools/image_files.h"

#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

// Little-endian fields, as every Windows file header stores them.
void put_u16(std::vector<unsigned char>& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put_u32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

// The cast keeps the two's complement bit pattern, so negative values are stored correctly too.
void put_i32(std::vector<unsigned char>& out, std::int32_t value) { put_u32(out, static_cast<std::uint32_t>(value)); }

constexpr std::uint32_t k_info_header_size = 40;
// 96 dots per inch over 0.0254 metres an inch is 3779.5, rounded up.
constexpr std::int32_t k_pixels_per_metre_at_96_dpi = 3780;

// A positive height tells readers that the rows are stored bottom-up, which is why the writers of
// pixel rows count y downwards.
void put_info_header(std::vector<unsigned char>& out, int width, int height, int bits_per_pixel,
                     std::uint32_t image_size, std::int32_t pixels_per_metre, std::uint32_t colours_used) {
    put_u32(out, k_info_header_size);
    put_i32(out, width);
    put_i32(out, height);
    put_u16(out, 1);  // planes
    put_u16(out, static_cast<std::uint16_t>(bits_per_pixel));
    put_u32(out, 0);  // BI_RGB: uncompressed
    put_u32(out, image_size);
    put_i32(out, pixels_per_metre);
    put_i32(out, pixels_per_metre);
    put_u32(out, colours_used);
    put_u32(out, 0);  // every colour is important
}

// Bytes in one stored row of `bits` bits, padded to four bytes.
std::uint32_t row_bytes(int bits) { return static_cast<std::uint32_t>((bits + 31) / 32 * 4); }

// One bit a pixel, leftmost pixel in the high bit, rows bottom-up.
void put_bit_rows(std::vector<unsigned char>& out, int size, const std::vector<bool>& bits) {
    const std::uint32_t stride = row_bytes(size);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(stride, 0);
        for (int x = 0; x < size; ++x) {
            if (bits[static_cast<std::size_t>(y) * size + x]) {
                // Column 10 of a row lands in byte 1 as 0x80 >> 2, which is 0x20.
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<unsigned char> icon_image(const PointerMask& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.size) * image.size;
    // The directory entry holds each side in one byte, where 0 would mean 256, hence the limit of
    // 255. The count check keeps the later reads of the mask in range.
    if (image.size <= 0 || image.size > 255 || image.opaque.size() != pixels) {
        throw std::invalid_argument("a pointer image must be square, 1 to 255 pixels, with one bit a pixel");
    }
    // The size of one bit plane, of which the image holds two. A side of 32 gives 4 bytes * 32
    // rows = 128, so the whole image takes 40 + 8 + 2 * 128 = 304 bytes.
    const std::uint32_t plane_size = row_bytes(image.size) * static_cast<std::uint32_t>(image.size);

    std::vector<unsigned char> out;
    // The height counts the XOR image and the AND mask stacked.
    put_info_header(out, image.size, 2 * image.size, 1, 2 * plane_size, 0, 2);
    put_u32(out, 0x00000000);  // palette entry 0: black
    // Stored low byte first, this gives blue, green and red of 0xFF and then the reserved zero
    // byte.
    put_u32(out, 0x00FFFFFF);  // palette entry 1: white, unused
    // All bits are 0, so every pixel picks palette entry 0.
    put_bit_rows(out, image.size, std::vector<bool>(pixels, false));
    // The AND mask is the inverse of the opaque flags, since a set bit keeps the screen.
    std::vector<bool> clear(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        clear[i] = !image.opaque[i];
    }
    put_bit_rows(out, image.size, clear);
    return out;
}

}  // namespace

std::vector<unsigned char> bitmap_file(const Canvas& picture) {
    constexpr std::uint32_t k_file_header_size = 14;
    // A picture 70 pixels wide has 210 bytes of colour in a row, stored as 212. At 55 rows that
    // makes 11660 bytes of pixels and a file of 54 + 11660 = 11714.
    const std::uint32_t stride = row_bytes(24 * picture.width());
    const std::uint32_t image_size = stride * static_cast<std::uint32_t>(picture.height());
    const std::uint32_t pixels_offset = k_file_header_size + k_info_header_size;

    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, pixels_offset + image_size);
    put_u32(out, 0);  // reserved
    put_u32(out, pixels_offset);
    put_info_header(out, picture.width(), picture.height(), 24, image_size, k_pixels_per_metre_at_96_dpi, 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        const std::size_t row_start = out.size();
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb pixel = picture.at(x, y);
            out.push_back(pixel.blue);
            out.push_back(pixel.green);
            out.push_back(pixel.red);
        }
        // Measuring from the row's own start pads it to the stride, whatever the length of the
        // headers before it.
        out.resize(row_start + stride, 0);
    }
    return out;
}

std::vector<unsigned char> icon_file(const std::vector<PointerMask>& images) {
    constexpr std::uint32_t k_directory_size = 6;
    constexpr std::uint32_t k_entry_size = 16;

    // Encoding comes first because each directory entry needs its image's byte count, and a
    // malformed mask throws here before any output is built.
    std::vector<std::vector<unsigned char>> encoded;
    for (const PointerMask& image : images) {
        encoded.push_back(icon_image(image));
    }

    std::vector<unsigned char> out;
    put_u16(out, 0);  // reserved
    put_u16(out, 1);  // an icon, not a cursor: the hot spot is the program's, not the file's
    put_u16(out, static_cast<std::uint16_t>(images.size()));
    // The first image follows the whole directory. With two images of sides 32 and 16 it starts at
    // 6 + 2 * 16 = 38, and the second at 38 + 304 = 342.
    std::uint32_t offset = k_directory_size + k_entry_size * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<unsigned char>(images[i].size));  // width
        out.push_back(static_cast<unsigned char>(images[i].size));  // height
        out.push_back(2);                                           // colours in the palette
        out.push_back(0);                                           // reserved
        put_u16(out, 1);                                            // planes
        put_u16(out, 1);                                            // bits a pixel
        put_u32(out, static_cast<std::uint32_t>(encoded[i].size()));
        put_u32(out, offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    // The images must go out in directory order with nothing between them, or the offsets written
    // above would point to the wrong bytes.
    for (const auto& image : encoded) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace tools
