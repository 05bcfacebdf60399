// Makes the desktop icon from the ship's picture:
//   korvane_make_icon SHIP.bmp SIZE OUTPUT.png
//   korvane_make_icon SHIP.bmp SIZE,SIZE,... OUTPUT.ico
// reads a 24-bit Windows bitmap (with the reader the game's pictures use), turns its black background
// transparent, centres what is left on a square and scales that square to SIZE x SIZE pixels, written as an 8-bit
// RGBA PNG through libpng. An .ico holds one image of each size, smallest first: below 256 pixels a 32-bit bitmap
// with its mask, as every Windows reads them, and at 256 a PNG, as Windows keeps its large icons. Neither holds a
// time or anything else of the machine's: the same picture makes the same bytes.
//
// Only the black that reaches the picture's edge is background: the black rim round the cockpit lies inside the
// hull and stays black, so the icon shows the ship as the game does, on any panel colour.
//
// Scaling gives every output pixel the average of the picture under it, each source pixel weighted by the area
// it shares with the output pixel. Shrinking, that is a box filter; growing, it keeps the flat colours of the
// pixel art sharp and blends only the one output pixel that straddles two source pixels. The average is taken in
// linear light over premultiplied alpha, so an edge against transparency neither darkens nor takes a fringe of
// the background's colour.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <png.h>

#include "forms/pictures/bitmap_file.h"

namespace tools {

namespace {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row-major from the top-left

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    Rgba& at(int x, int y) { return pixels[index(x, y)]; }
    const Rgba& at(int x, int y) const { return pixels[index(x, y)]; }
};

constexpr int k_largest_side = 4096;

std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

// The picture with every pixel opaque.
Image opaque_image(const runtime::Picture& picture) {
    Image image{picture.width, picture.height, std::vector<Rgba>(picture.pixels.size())};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t pixel = picture.pixels[i];
        image.pixels[i] = Rgba{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                               static_cast<std::uint8_t>(pixel), 255};
    }
    return image;
}

bool is_black(const Rgba& pixel) { return pixel.red == 0 && pixel.green == 0 && pixel.blue == 0; }

// Clears every black pixel joined to the picture's edge through black pixels (four-way).
void clear_background(Image& image) {
    std::vector<std::array<int, 2>> pending;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            return;
        }
        Rgba& pixel = image.at(x, y);
        if (pixel.alpha != 0 && is_black(pixel)) {
            pixel.alpha = 0;
            pending.push_back({x, y});
        }
    };
    for (int x = 0; x < image.width; ++x) {
        reach(x, 0);
        reach(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
        reach(0, y);
        reach(image.width - 1, y);
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        reach(x - 1, y);
        reach(x + 1, y);
        reach(x, y - 1);
        reach(x, y + 1);
    }
}

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Box opaque_bounds(const Image& image) {
    int left = image.width;
    int top = image.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y).alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        throw std::runtime_error("the picture is all background");
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

double to_linear(std::uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t from_linear(double value) {
    const double v = std::clamp(value, 0.0, 1.0);
    const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0));
}

// The source pixels an output pixel covers along one axis, and the share of the output pixel each one takes.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// Output pixel i covers [i, i + 1) * scale on an axis where the picture's `length` pixels start at `offset`.
std::vector<Span> coverage(int outputs, double scale, double offset, int length) {
    std::vector<Span> spans(static_cast<std::size_t>(outputs));
    for (int i = 0; i < outputs; ++i) {
        const double from = i * scale - offset;
        const double to = (i + 1) * scale - offset;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = std::max(0, static_cast<int>(std::floor(from)));
        const int last = std::min(length - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = span.first; s <= last; ++s) {
            const double overlap = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
            span.weights.push_back(std::max(0.0, overlap) / scale);
        }
    }
    return spans;
}

// The opaque part of the picture, centred on a square as wide as its longer side, scaled to size x size.
Image square_icon(const Image& picture, int size) {
    const Box bounds = opaque_bounds(picture);
    const int side = std::max(bounds.width, bounds.height);
    const double scale = static_cast<double>(side) / size;
    const std::vector<Span> columns = coverage(size, scale, (side - bounds.width) / 2.0, bounds.width);
    const std::vector<Span> rows = coverage(size, scale, (side - bounds.height) / 2.0, bounds.height);

    Image icon{size, size, std::vector<Rgba>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size))};
    for (int y = 0; y < size; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < size; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            double red = 0;
            double green = 0;
            double blue = 0;
            double alpha = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const Rgba& source = picture.at(bounds.left + column.first + static_cast<int>(i),
                                                    bounds.top + row.first + static_cast<int>(j));
                    const double weight = row.weights[j] * column.weights[i] * (source.alpha / 255.0);
                    red += weight * to_linear(source.red);
                    green += weight * to_linear(source.green);
                    blue += weight * to_linear(source.blue);
                    alpha += weight;
                }
            }
            Rgba& out = icon.at(x, y);
            out.alpha = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
            if (out.alpha != 0) {
                out.red = from_linear(red / alpha);
                out.green = from_linear(green / alpha);
                out.blue = from_linear(blue / alpha);
            }
        }
    }
    return icon;
}

// An 8-bit RGBA PNG, marked as sRGB, the colour space the scaling encodes into.
std::vector<unsigned char> png_file(const Image& image) {
    static_assert(sizeof(Rgba) == 4, "the pixels are handed to libpng as RGBA bytes");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const auto* pixels = reinterpret_cast<const unsigned char*>(image.pixels.data());
    std::vector<unsigned char> file(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = file.size();
    if (png_image_write_to_memory(&png, file.data(), &size, 0, pixels, 0, nullptr) == 0) {
        throw std::runtime_error(std::string("cannot encode the icon: ") + png.message);
    }
    file.resize(size);
    return file;
}

void put_u16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put_u32(std::vector<unsigned char>& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// An icon's image as a bitmap: its header (the height counts the mask's rows too), the colours bottom row first
// as BGRA, then the mask, one bit a pixel and rows of whole 32-bit words, set where the icon is transparent.
std::vector<unsigned char> icon_bitmap(const Image& image) {
    std::vector<unsigned char> out;
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t mask_row = (width + 31) / 32 * 4;
    put_u32(out, 40);
    put_u32(out, width);
    put_u32(out, height * 2);
    put_u16(out, 1);   // planes
    put_u16(out, 32);  // bits a pixel
    put_u32(out, 0);   // no compression
    put_u32(out, width * height * 4 + mask_row * height);
    for (int i = 0; i < 4; ++i) put_u32(out, 0);  // resolution and palette: none
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& pixel = image.at(x, y);
            out.insert(out.end(), {pixel.blue, pixel.green, pixel.red, pixel.alpha});
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(mask_row, 0);
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y).alpha == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A Windows icon file: its header, a directory entry for each image, then the images in the same order.
std::vector<unsigned char> ico_file(const std::vector<Image>& images) {
    std::vector<std::vector<unsigned char>> data;
    for (const Image& image : images) data.push_back(image.width < 256 ? icon_bitmap(image) : png_file(image));
    std::vector<unsigned char> out;
    put_u16(out, 0);
    put_u16(out, 1);  // an icon, not a cursor
    put_u16(out, static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out.push_back(static_cast<unsigned char>(images[i].width & 0xFF));
        out.push_back(static_cast<unsigned char>(images[i].height & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, static_cast<std::uint32_t>(data[i].size()));
        put_u32(out, offset);
        offset += static_cast<std::uint32_t>(data[i].size());
    }
    for (const auto& bytes : data) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

int parse_size(std::string_view text) {
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size < 1 || size > k_largest_side) {
        throw std::runtime_error("size must be a whole number from 1 to " + std::to_string(k_largest_side) +
                                 ", not \"" + std::string(text) + "\"");
    }
    return size;
}

// An .ico's sizes, each from 1 to 256 (its directory holds a side in one byte, 0 for 256), smallest first.
std::vector<int> parse_sizes(std::string_view text) {
    std::vector<int> sizes;
    while (true) {
        const auto comma = text.find(',');
        const int size = parse_size(text.substr(0, comma));
        if (size > 256) throw std::runtime_error("an icon file holds no image larger than 256 pixels");
        if (!sizes.empty() && size <= sizes.back()) throw std::runtime_error("an icon file's sizes go smallest first");
        sizes.push_back(size);
        if (comma == std::string_view::npos) return sizes;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

void make_icon(const std::filesystem::path& picture_path, std::string_view size_text,
               const std::filesystem::path& icon_path) {
    const bool ico = icon_path.extension() == ".ico";
    const std::vector<int> sizes = ico ? parse_sizes(size_text) : std::vector<int>{parse_size(size_text)};
    Image picture = opaque_image(pictures::read_bitmap(picture_path.string(), read_file(picture_path)).picture);
    clear_background(picture);
    std::vector<Image> icons;
    for (const int size : sizes) icons.push_back(square_icon(picture, size));
    write_file(icon_path, ico ? ico_file(icons) : png_file(icons.front()));
}

}  // namespace tools

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: korvane_make_icon PICTURE.bmp SIZE OUTPUT.png\n"
                     "       korvane_make_icon PICTURE.bmp SIZE,SIZE,... OUTPUT.ico\n";
        return 2;
    }
    try {
        tools::make_icon(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "korvane_make_icon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
