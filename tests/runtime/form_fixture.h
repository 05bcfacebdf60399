#pragma once
// The designed window `sky` without the game, on a headless screen, painted once as start-up paints it.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "forms/runtime/colour.h"
#include "forms/screen/headless_screen.h"
#include "game/sky_form.h"

namespace runtime_test {

constexpr float k_px = 15;  // twips to a pixel

struct FormOnScreen {
    // design runs before the window is attached and first painted, as the window's own design settings would.
    explicit FormOnScreen(int width_px = 1035, int height_px = 844,
                          const std::function<void(game::SkyForm&)>& design = {})
        : screen(width_px, height_px) {
        if (design) design(sky);
        sky.attach(screen, typeface);
        sky.paint();
    }

    // What the screen shows at pixel (x, y), as an explicit colour.
    runtime::Colour composed(int x, int y) const { return runtime::from_pixel(screen.pixel(x, y)); }
    std::vector<std::uint32_t> frame() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) pixels.push_back(screen.pixel(x, y));
        return pixels;
    }

    screen::HeadlessScreen screen;
    runtime::NoTypeface typeface;
    game::SkyForm sky;
};

// A picture of one colour, to tell sprites apart where they overlap.
inline runtime::Picture solid_picture(int width, int height, runtime::Colour colour) {
    const auto count = static_cast<std::size_t>(width) * height;
    return {width, height, std::vector<std::uint32_t>(count, runtime::to_pixel(colour))};
}

}  // namespace runtime_test
