#include "game/pictures.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "assets/embedded_assets.h"
#include "forms/pictures/bitmap_file.h"

namespace game {

namespace {

using pictures::Bitmap;
using pictures::FieldReader;
using pictures::FileFault;
using pictures::PixelLayout;
using pictures::read_bitmap;
using pictures::read_info_header;
using pictures::row_bytes;

std::string dimensions(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

// The embedded files are laid out one way: rows bottom-up, and the size that the sprite or pointer takes.
void check_layout(std::string_view name, const PixelLayout& layout, int width, int height) {
    if (layout.top_down) {
        throw FileFault(name, "its rows are stored top-down");
    }
    if (layout.width != width || layout.height != height) {
        throw FileFault(
            name, "it is " + dimensions(layout.width, layout.height) + " pixels, not " + dimensions(width, height));
    }
}

// Runs a decoder on an embedded file. A file that does not decode is a fault of the build, never something to
// show, so its fault becomes a logic_error that still names the file.
template <typename Decode>
auto decode_embedded(Decode&& decode) {
    try {
        return decode();
    } catch (const FileFault& fault) {
        throw std::logic_error("the embedded " + fault.name() + " is corrupt: " + fault.reason());
    }
}

runtime::PointerImage read_pointer(std::string_view name, std::span<const unsigned char> file, int size) {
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
    check_layout(name, read_info_header(image, 1), size, 2 * size);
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

}  // namespace

runtime::Picture decode_bitmap(std::string_view name, std::span<const unsigned char> file, int width, int height) {
    return decode_embedded([&] {
        Bitmap bitmap = read_bitmap(name, file);
        const runtime::Picture& picture = bitmap.picture;
        check_layout(name, {picture.width, picture.height, bitmap.top_down}, width, height);
        return std::move(bitmap.picture);
    });
}

runtime::PointerImage decode_pointer(std::string_view name, std::span<const unsigned char> file, int size) {
    return decode_embedded([&] { return read_pointer(name, file, size); });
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

}  // namespace game
