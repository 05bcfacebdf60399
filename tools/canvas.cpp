/*
 * Builds pixel tests as callable regions and paints them into a grid of colours. The shape
 * functions return closures that own their parameters, and the combining functions nest such
 * closures, so a region can outlive the call that made it. Nothing is rasterised until a canvas
 * asks a region about its pixels, and later paint replaces earlier paint, so the order of fills
 * matters.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <utility>

namespace tools {

namespace {

// The centre of pixel (x, y) in pixel units.
double centre(int pixel) { return pixel + 0.5; }

}  // namespace

Region ellipse(double centre_x, double centre_y, double radius_x, double radius_y) {
    return [=](int x, int y) {
        const double dx = (centre(x) - centre_x) / radius_x;
        const double dy = (centre(y) - centre_y) / radius_y;
        return dx * dx + dy * dy <= 1.0;
    };
}

Region almond(double centre_x, double centre_y, double offset, double radius) {
    // The overlap is 2 * (radius - offset) wide: offset 9.1 and radius 17.1 give 16. An offset
    // above the radius leaves it empty.
    return both(ellipse(centre_x - offset, centre_y, radius, radius),
                ellipse(centre_x + offset, centre_y, radius, radius));
}

Region capsule(double x, double top, double bottom, double radius) {
    return [=](int px, int py) {
        const double dx = centre(px) - x;
        // Clamping finds the segment's nearest point, and needs top <= bottom. With top 24.5 and
        // radius 3.5, row 21 (centre 21.5) is 3 away and inside, row 20 is 4 away and outside.
        const double dy = centre(py) - std::clamp(centre(py), top, bottom);
        return dx * dx + dy * dy <= radius * radius;
    };
}

Region polygon(std::vector<Corner> corners) {
    return [corners = std::move(corners)](int px, int py) {
        const double x = centre(px);
        const double y = centre(py);
        bool inside = false;
        // Starting j at the last corner includes the closing edge. With no corners the loop never
        // runs, so nothing is inside.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Corner& a = corners[i];
            const Corner& b = corners[j];
            // An edge counts when the row through the centre crosses it left of the centre.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Region box(int left, int right, int top, int bottom) {
    return [=](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Region both(Region a, Region b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) && b(x, y); };
}

Region either(Region a, Region b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) || b(x, y); };
}

Region except(Region a, Region b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) && !b(x, y); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, k_black) {}

void Canvas::fill(const Region& region, Rgb colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (region(x, y)) {
                pixels_[index(x, y)] = colour;
            }
        }
    }
}

void Canvas::fill_outlined(const Region& region, Rgb colour) {
    const Region rim = [&region](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // The region is also asked about pixels just off the canvas, such as column -1, so
                // it must accept them.
                if (region(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    // The rim includes the region itself, so the colour has to go on second or black would cover
    // it.
    fill(rim, k_black);
    fill(region, colour);
}

Canvas Canvas::mirrored() const {
    Canvas mirror(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            mirror.pixels_[index(x, y)] = at(width_ - 1 - x, y);
        }
    }
    return mirror;
}

}  // namespace tools
