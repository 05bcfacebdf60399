#pragma once
// A picture being drawn: a grid of colours on black, painted region by region. A region says which pixels it holds,
// tested at each pixel's centre, so every pixel of a drawn picture comes from a region or from the background.

#include <cstdint>
#include <functional>
#include <vector>

namespace tools {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb k_black{0, 0, 0};

// The pixels (x, y) a region holds; x counts columns, y rows, both from 0 at the top-left.
using Region = std::function<bool(int x, int y)>;

// An ellipse with its centre and radii in pixel units: pixel (x, y) covers [x, x + 1) x [y, y + 1), so the centre of
// columns 12 to 55 is 34.
Region ellipse(double centre_x, double centre_y, double radius_x, double radius_y);
// The overlap of two circles of one radius whose centres lie `offset` left and right of the centre: an upright
// almond, pointed at top and bottom.
Region almond(double centre_x, double centre_y, double offset, double radius);
// The points within `radius` of the upright segment from (x, top) to (x, bottom): a capsule with round ends.
Region capsule(double x, double top, double bottom, double radius);
// A closed polygon through the given corners (pixel units as above), filled by the even-odd rule.
struct Corner {
    double x;
    double y;
};
Region polygon(std::vector<Corner> corners);
// Columns left to right and rows top to bottom, both inclusive.
Region box(int left, int right, int top, int bottom);

Region both(Region a, Region b);
Region either(Region a, Region b);
Region except(Region a, Region b);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[index(x, y)]; }

    // Paints every pixel of the region that lies on the canvas.
    void fill(const Region& region, Rgb colour);
    // Paints the region in a one-pixel black rim: every pixel next to it (the eight neighbours) turns black first.
    void fill_outlined(const Region& region, Rgb colour);

    // The left-right mirror image: pixel (x, y) of it is pixel (width - 1 - x, y) of this canvas.
    Canvas mirrored() const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

}  // namespace tools
