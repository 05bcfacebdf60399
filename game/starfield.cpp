// The star field: a hundred stars, seeded once, falling 50 twips a frame and wrapping to the top at a fresh x.

#include "game/sky.h"

namespace game {

using runtime::Colour;
using runtime::RGB;

namespace {

constexpr int k_stars = 100;
constexpr Integer k_fall = 50;
constexpr Colour k_snow = RGB(255, 250, 250);

// Colours that a star's erase leaves alone, in the order they are compared: what the shot, the label and the
// pictures paint. Snow is none of them, or stars would never be erased.
constexpr Colour k_protected[] = {
    RGB(34, 139, 34),    // forest green
    RGB(255, 255, 255),  // white
    RGB(178, 34, 34),    // firebrick
    RGB(160, 82, 45),    // sienna
    RGB(255, 0, 0),      // red
    RGB(0, 255, 0),      // green
    RGB(0, 0, 255),      // blue
};

bool is_protected(Colour colour) {
    for (Colour protected_colour : k_protected)
        if (colour == protected_colour) return true;
    return false;
}

// A random place in [0, extent): the product taken in double precision, floored, stored as a single.
Single random_place(Single r, Single extent) {
    return static_cast<Single>(runtime::Int(static_cast<double>(r) * static_cast<double>(extent)));
}

}  // namespace

void Sky::Activate() {
    Randomize();
    for (int i = 1; i <= k_stars; ++i) {
        starx(i) = random_place(Rnd(), ScaleWidth);
        stary(i) = random_place(Rnd(), ScaleHeight);
        starspeed(i) = k_fall;
    }
}

void Sky::Timer3_Timer() {
    DrawWidth = 1;
    for (int i = 1; i <= k_stars; ++i) {
        if (!is_protected(Point(starx(i), stary(i)))) PSet(starx(i), stary(i), BackColor);
        stary(i) = stary(i) + starspeed(i);
        if (stary(i) >= Height) {
            stary(i) = 0;
            starx(i) = random_place(Rnd(), Width);
        }
        PSet(starx(i), stary(i), k_snow);
    }
    // The frame clears the explosion: a hit shows it only until the next frame.
    explosion.Visible = false;
}

}  // namespace game
