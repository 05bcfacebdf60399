// The game's headers come before Xlib's, whose macro None would otherwise stand in their enumerations.
#include "forms/text/freetype_typeface.h"
#include "game/pictures.h"
#include "game/sky_form.h"

#include "tests/e2e/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace e2e {

namespace {

constexpr float k_alien_width_twips = 915;
constexpr float k_ship_width_twips = 1050;

// The two-pixel sunken edge of the alien's box and of the label: outer grey and white, inner dark and light grey.
constexpr std::array<std::uint32_t, 4> k_edge_colours{0x808080, 0xFFFFFF, 0x404040, 0xD4D0C8};

bool is_edge_colour(const Image& image, std::uint32_t pixel) {
    return std::any_of(k_edge_colours.begin(), k_edge_colours.end(),
                       [&](std::uint32_t colour) { return image.as_shown(colour) == pixel; });
}

// A 16-bit integer from a single, rounded half to even as the game converts.
long to_integer(float value) { return std::lrint(value); }

int pixel_of(double twips) { return static_cast<int>(std::floor(twips / k_twips_per_pixel)); }

// The game's pointer x in twips, and the ship's Left under it.
double ship_left_twips(int pointer_x) { return pointer_x * 15.0 - k_ship_width_twips / 2; }

bool inside(const Image& image, int left, int top, int width, int height) {
    return left >= 0 && top >= 0 && left + width <= image.width && top + height <= image.height;
}

}  // namespace

Box ship_box(const ScreenSize& size, int pointer_x) {
    return {pixel_of(ship_left_twips(pointer_x)), pixel_of(size.height * 15.0 - 2500), 70, 55};
}

// As the start-up computes it, in single precision: gap = width / 9, pitch = gap + the template's width; row 1
// from gap, row 3 from gap - width / 2, row 2 at whole twips, each step rounded half to even.
std::vector<AlienColumn> alien_columns(int screen_width) {
    const float width = static_cast<float>(screen_width * k_twips_per_pixel);
    const float gap = width / 9;
    const float pitch = gap + k_alien_width_twips;
    std::vector<AlienColumn> columns;
    float row1left = gap;
    long row2left = to_integer(pitch);
    float row3left = gap - k_alien_width_twips / 2;
    for (int k = 0; k < 5; ++k) {
        columns.push_back({1 + k, 1, row1left, pixel_of(row1left)});
        row1left = row1left + pitch;
    }
    for (int k = 0; k < 5; ++k) {
        const float left = static_cast<float>(row2left);
        columns.push_back({6 + k, 2, left, pixel_of(left)});
        row2left = to_integer(left + pitch);
    }
    for (int k = 0; k < 5; ++k) {
        columns.push_back({11 + k, 3, row3left, pixel_of(row3left)});
        row3left = row3left + pitch;
    }
    return columns;
}

namespace {

// Keeps two pixels from every edge, so that no rounding of ours decides a case.
constexpr double k_margin_twips = 2 * k_twips_per_pixel;

bool near_span(const AlienColumn& column, double x) {
    return column.left_twips - k_margin_twips <= x && x <= column.left_twips + k_alien_width_twips + k_margin_twips;
}

}  // namespace

int pointer_x_clear_of_aliens(const ScreenSize& size, int wanted) {
    const auto columns = alien_columns(size.width);
    const auto clear = [&](int x) {
        const double corner = ship_left_twips(x), shot = x * 15.0;
        return std::none_of(columns.begin(), columns.end(),
                            [&](const AlienColumn& c) { return near_span(c, corner) || near_span(c, shot); });
    };
    for (int distance = 0; distance < size.width; ++distance) {
        for (const int x : {wanted - distance, wanted + distance})
            if (x >= 0 && x < size.width && clear(x)) return x;
    }
    throw std::runtime_error("no pointer x keeps the ship clear of the aliens");
}

std::optional<int> pointer_x_for_alien(const ScreenSize& size, int element) {
    const auto columns = alien_columns(size.width);
    const AlienColumn& own = columns.at(static_cast<std::size_t>(element - 1));
    // Best where no alien at all can run into the ship; where that cannot be, another alien may, which shows
    // an explosion at the ship's line but leaves the target to the shot.
    std::vector<int> clear, fitting;
    for (int x = std::max(own.left, 0); x <= std::min(own.left + k_alien_width, size.width - 1); ++x) {
        const double shot = x * 15.0, corner = ship_left_twips(x);
        if (shot < own.left_twips + k_margin_twips || shot > own.left_twips + k_alien_width_twips - k_margin_twips)
            continue;
        const bool shot_alone = std::none_of(columns.begin(), columns.end(), [&](const AlienColumn& c) {
            return c.element != element && near_span(c, shot);
        });
        if (!shot_alone || near_span(own, corner)) continue;
        fitting.push_back(x);
        if (std::none_of(columns.begin(), columns.end(), [&](const AlienColumn& c) { return near_span(c, corner); }))
            clear.push_back(x);
    }
    if (!clear.empty()) return clear[clear.size() / 2];
    if (!fitting.empty()) return fitting[fitting.size() / 2];
    return std::nullopt;
}

bool shows_alien(const Image& image, int left, int top) {
    if (!inside(image, left, top, k_alien_width, k_alien_height)) return false;
    const runtime::Picture& picture = game::alien_picture();
    for (int y = 0; y < k_alien_height; ++y) {
        for (int x = 0; x < k_alien_width; ++x) {
            const std::uint32_t pixel = image.at(left + x, top + y);
            const bool edge = x < 2 || y < 2 || x >= k_alien_width - 2 || y >= k_alien_height - 2;
            // The picture starts inside the edge and is cut at its right: its last 13 columns are never seen.
            if (edge ? !is_edge_colour(image, pixel) : pixel != image.as_shown(picture.at(x - 2, y - 2))) return false;
        }
    }
    return true;
}

std::vector<int> alien_tops(const Image& image, const AlienColumn& column) {
    std::vector<int> tops;
    for (int top = 0; top + k_alien_height <= image.height; ++top)
        if (shows_alien(image, column.left, top)) tops.push_back(top);
    return tops;
}

std::vector<Pixel> stars(const Image& image) {
    const std::uint32_t snow = image.as_shown(k_snow);
    std::vector<Pixel> found;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) == snow) found.push_back({x, y});
    return found;
}

std::optional<LabelSeen> end_label(const Image& image) {
    const std::uint32_t green = image.as_shown(k_green);
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) != green) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // The green fills the label inside its edge, so its corner is two pixels in from the label's.
    if (x1 < 0 || x0 != k_label_left + 2 || y0 != k_label_top + 2) return std::nullopt;
    LabelSeen label{{x0 - 2, y0 - 2, x1 - x0 + 5, y1 - y0 + 5}, 0};
    if (!inside(image, label.box.x, label.box.y, label.box.width, label.box.height)) return std::nullopt;
    bool magenta_seen = false;
    for (int y = label.box.y; y < label.box.y + label.box.height; ++y) {
        for (int x = label.box.x; x < label.box.x + label.box.width; ++x) {
            const std::uint32_t pixel = image.at(x, y);
            const bool edge = x < x0 || y < y0 || x > x1 || y > y1;
            if (edge) {
                if (!is_edge_colour(image, pixel)) return std::nullopt;
                continue;
            }
            if (pixel == green) continue;
            // Text: magenta, or at its edges magenta blended into green (red and blue alike, green the rest).
            const int red = static_cast<int>(pixel >> 16) & 0xFF, middle = static_cast<int>(pixel >> 8) & 0xFF,
                      blue = static_cast<int>(pixel) & 0xFF;
            if (std::abs(red - blue) > 2 || std::abs(red + middle - 255) > 3) return std::nullopt;
            ++label.text_pixels;
            magenta_seen = magenta_seen || pixel == image.as_shown(k_magenta);
        }
    }
    if (!magenta_seen) return std::nullopt;
    return label;
}

std::string failure_message_mismatch(const Image& image, const LabelSeen& label) {
    text::FreetypeTypeface typeface;
    const game::SkyForm form;
    const runtime::TextMask text = typeface.render(form.Label1.font, "YOU HAVE YOU HAVE FAILED EARTH IS DEAD");
    if (text.width == 0) return "the label's font draws nothing here";
    // Inside the two-pixel edge: the text from the top, centred from side to side.
    const Box inner{label.box.x + 2, label.box.y + 2, label.box.width - 4, label.box.height - 4};
    if (inner.height != text.height || inner.width < text.width)
        return "a label " + std::to_string(inner.width) + " x " + std::to_string(inner.height) + " inside, for text " +
               std::to_string(text.width) + " x " + std::to_string(text.height);
    const int text_x = (inner.width - text.width) / 2;
    int differing = 0;
    std::string first;
    for (int y = 0; y < inner.height; ++y) {
        for (int x = 0; x < inner.width; ++x) {
            const int tx = x - text_x;
            const int coverage =
                tx >= 0 && tx < text.width ? text.coverage[static_cast<std::size_t>(y) * text.width + tx] : 0;
            const int red = static_cast<int>(image.at(inner.x + x, inner.y + y) >> 16) & 0xFF;
            const int expected = static_cast<int>(image.as_shown(static_cast<std::uint32_t>(coverage) << 16) >> 16);
            if (red != expected && differing++ == 0)
                first = "at " + std::to_string(inner.x + x) + ", " + std::to_string(inner.y + y) + " coverage " +
                        std::to_string(coverage) + ", red " + std::to_string(red);
        }
    }
    if (differing) return std::to_string(differing) + " pixels differ from the message, the first " + first;
    return "";
}

int lit_outside(const Image& image, const Box& box, std::string* first) {
    const std::uint32_t snow = image.as_shown(k_snow);
    int lit = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.at(x, y);
            if (pixel == k_black || pixel == snow || box.holds(x, y)) continue;
            if (lit++ == 0 && first)
                *first = colour_text(pixel) + " at " + std::to_string(x) + ", " + std::to_string(y);
        }
    }
    return lit;
}

std::optional<EndPicture> wait_for_end_picture(Session& session, Game& game, Clock::duration timeout,
                                               std::optional<Image>* last_label) {
    const std::uint32_t green = Image{}.as_shown(k_green);
    std::optional<EndPicture> end;
    wait_until(
        [&] {
            // Looked at while the game is held still, so that the window cannot go away under the look.
            game.pause();
            if (!game.running()) return true;
            if (session.screenshot(k_label_left + 2, k_label_top + 2, 1, 1).at(0, 0) == green) {
                Image shot = session.screenshot();
                const std::optional<LabelSeen> label = end_label(shot);
                if (label && lit_outside(shot, label->box) == 0) end = EndPicture{std::move(shot), *label};
                else if (label && last_label) *last_label = std::move(shot);
            }
            game.resume();
            return end.has_value();
        },
        timeout, 1ms);
    return end;
}

}  // namespace e2e
