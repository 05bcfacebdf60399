#include "pictures.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "assets/embedded_assets.h"

namespace playfield {

namespace {

// Reads the little-endian fields of a Windows file. Every read is checked against the file's end, and any fault
// names the file: an embedded file that does not decode is a fault of the build, never something to show.
class FieldReader {
public:
    FieldReader(std::string_view name, std::span<const unsigned char> bytes) : name_(name), bytes_(bytes) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::logic_error("the embedded " + std::string(name_) + " is corrupt: " + what);
    }

    void need(std::size_t offset, std::size_t length, const std::string& what) const {
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            fail(what + " runs past the end of the file");
        }
    }

    std::size_t size() const { return bytes_.size(); }

    std::uint8_t u8(std::size_t offset) const {
        need(offset, 1, "a header field");
        return bytes_[offset];
    }
    std::uint16_t u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(u8(offset) | u8(offset + 1) << 8);
    }
    std::uint32_t u32(std::size_t offset) const {
        return static_cast<std::uint32_t>(u16(offset)) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    // The part of the file from offset on, for a record inside it; faults still name the file.
    FieldReader from(std::size_t offset, std::size_t length, const std::string& what) const {
        need(offset, length, what);
        return FieldReader(name_, bytes_.subspan(offset, length));
    }

private:
    std::string_view name_;
    std::span<const unsigned char> bytes_;
};

constexpr std::uint32_t k_bi_rgb = 0;  // uncompressed
constexpr std::uint32_t k_info_header_size = 40;

std::string dimensions(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

// Bytes in one stored row of `bits` bits: rows are padded to four bytes.
std::size_t row_bytes(std::size_t bits) { return (bits + 31) / 32 * 4; }

// The fields of a BITMAPINFOHEADER that say how its pixels are laid out, checked against what is wanted.
void check_info_header(const FieldReader& header, long width, long height, int bits_per_pixel) {
    if (header.u32(0) < k_info_header_size) {
        header.fail("its info header is " + std::to_string(header.u32(0)) + " bytes, too short");
    }
    const long stored_width = header.i32(4);
    const long stored_height = header.i32(8);
    if (stored_height < 0) {
        header.fail("its rows are stored top-down");
    }
    if (stored_width != width || stored_height != height) {
        header.fail("it is " + dimensions(stored_width, stored_height) + " pixels, not " + dimensions(width, height));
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
}

}  // namespace

runtime::Picture decode_bitmap(std::string_view name, std::span<const unsigned char> file, int width, int height) {
    constexpr std::size_t k_file_header_size = 14;
    const FieldReader bitmap(name, file);
    bitmap.need(0, k_file_header_size + k_info_header_size, "the headers");
    if (bitmap.u8(0) != 'B' || bitmap.u8(1) != 'M') {
        bitmap.fail("it does not begin with BM");
    }
    if (bitmap.u32(2) != file.size()) {
        bitmap.fail("its header gives " + std::to_string(bitmap.u32(2)) + " bytes, the file has " +
                    std::to_string(file.size()));
    }
    const FieldReader info = bitmap.from(k_file_header_size, file.size() - k_file_header_size, "the info header");
    check_info_header(info, width, height, 24);

    const std::size_t pixels_offset = bitmap.u32(10);
    if (pixels_offset < k_file_header_size + info.u32(0)) {
        bitmap.fail("its pixels begin inside its headers");
    }
    const std::size_t stride = row_bytes(24 * static_cast<std::size_t>(width));
    const FieldReader rows = bitmap.from(pixels_offset, stride * height, "the pixel rows");

    runtime::Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // The last row of the file is the top row of the picture.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + 3 * static_cast<std::size_t>(x);
            const std::uint32_t blue = rows.u8(at);
            const std::uint32_t green = rows.u8(at + 1);
            const std::uint32_t red = rows.u8(at + 2);
            picture.pixels[static_cast<std::size_t>(y) * width + x] = red << 16 | green << 8 | blue;
        }
    }
    return picture;
}

runtime::PointerImage decode_pointer(std::string_view name, std::span<const unsigned char> file, int size) {
    constexpr std::size_t k_directory_size = 6;
    constexpr std::size_t k_entry_size = 16;
    const FieldReader icon(name, file);
    icon.need(0, k_directory_size, "the icon directory");
    if (icon.u16(0) != 0 || icon.u16(2) != 1) {
        icon.fail("it is not an icon");
    }
    const std::size_t count = icon.u16(4);
    icon.need(k_directory_size, k_entry_size * count, "the icon directory");

    // A file cut short shows in the directory: every image it lists must lie within the file.
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t at = k_directory_size + k_entry_size * entry;
        icon.need(icon.u32(at + 12), icon.u32(at + 8), "image " + std::to_string(entry + 1) + " of the icon");
    }

    const std::string wanted = dimensions(size, size) + " image";
    std::size_t entry = 0;
    for (; entry < count; ++entry) {
        // A width or height of 0 in the directory stands for 256.
        const std::size_t at = k_directory_size + k_entry_size * entry;
        const int entry_width = icon.u8(at) == 0 ? 256 : icon.u8(at);
        const int entry_height = icon.u8(at + 1) == 0 ? 256 : icon.u8(at + 1);
        if (entry_width == size && entry_height == size) {
            break;
        }
    }
    if (entry == count) {
        icon.fail("it holds no " + wanted);
    }
    const std::size_t at = k_directory_size + k_entry_size * entry;
    const FieldReader image = icon.from(icon.u32(at + 12), icon.u32(at + 8), "the " + wanted);

    // An icon image's header counts the XOR image and the AND mask stacked, so its height is doubled.
    check_info_header(image, size, 2L * size, 1);
    const std::size_t colours = image.u32(32) == 0 ? 2 : image.u32(32);
    if (colours > 2) {
        image.fail("the " + wanted + " has " + std::to_string(colours) + " palette entries");
    }
    const std::size_t palette = image.u32(0);
    const std::size_t stride = row_bytes(static_cast<std::size_t>(size));
    const std::size_t plane = stride * size;
    const std::size_t xor_image = palette + 4 * colours;
    const std::size_t and_mask = xor_image + plane;
    image.need(palette, and_mask + plane - palette, "the " + wanted);

    // Bit (x, y) of a plane: rows bottom-up, the leftmost pixel in the high bit of its byte.
    const auto bit = [&](std::size_t start, int x, int y) {
        const std::size_t row = start + static_cast<std::size_t>(size - 1 - y) * stride;
        return (image.u8(row + static_cast<std::size_t>(x) / 8) >> (7 - x % 8)) & 1;
    };

    runtime::PointerImage pointer{size, size, std::vector<bool>(static_cast<std::size_t>(size) * size), 0, 0};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The pointer is black on clear: every XOR pixel must be black, or the opaque ones would show another
            // colour and the clear ones would invert the screen beneath them.
            const std::size_t index = static_cast<std::size_t>(bit(xor_image, x, y));
            if (index >= colours) {
                image.fail("pixel " + std::to_string(x) + ", " + std::to_string(y) + " of the " + wanted +
                           " has no palette entry");
            }
            const std::size_t entry_at = palette + 4 * index;
            if (image.u8(entry_at) != 0 || image.u8(entry_at + 1) != 0 || image.u8(entry_at + 2) != 0) {
                image.fail("pixel " + std::to_string(x) + ", " + std::to_string(y) + " of the " + wanted +
                           " is not black");
            }
            pointer.opaque[static_cast<std::size_t>(y) * size + x] = bit(and_mask, x, y) == 0;
        }
    }
    return pointer;
}

const runtime::Picture& alien_picture() {
    static const runtime::Picture picture = decode_bitmap("alien.bmp", assets::alien_bmp(), 70, 55);
    return picture;
}

const runtime::Picture& ship_picture() {
    static const runtime::Picture picture = decode_bitmap("ship.bmp", assets::ship_bmp(), 70, 55);
    return picture;
}

const runtime::Picture& mothership_left_picture() {
    static const runtime::Picture picture = decode_bitmap("ufo5.bmp", assets::ufo5_bmp(), 70, 47);
    return picture;
}

const runtime::Picture& mothership_right_picture() {
    static const runtime::Picture picture = decode_bitmap("ufo6.bmp", assets::ufo6_bmp(), 70, 47);
    return picture;
}

const runtime::Picture& explosion_picture() {
    static const runtime::Picture picture = decode_bitmap("explosion.bmp", assets::explosion_bmp(), 70, 47);
    return picture;
}

const runtime::PointerImage& pointer_image_32() {
    static const runtime::PointerImage pointer = [] {
        runtime::PointerImage image = decode_pointer("pointer.ico", assets::pointer_ico(), 32);
        image.hot_x = 14;  // the arrow's tip
        image.hot_y = 2;
        return image;
    }();
    return pointer;
}

const runtime::PointerImage& pointer_image_16() {
    static const runtime::PointerImage pointer = [] {
        runtime::PointerImage image = decode_pointer("pointer.ico", assets::pointer_ico(), 16);
        // The small arrow's tip is two pixels wide, columns 6 and 7 of row 1. Column 7 is where the large image's
        // hot spot (14, 2) falls at half size, so a click lands on the same point of the arrow in either image.
        image.hot_x = 7;
        image.hot_y = 1;
        return image;
    }();
    return pointer;
}

}  // namespace playfield
