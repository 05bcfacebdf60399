#include "forms/runtime/colour.h"

#include <array>

namespace runtime {

namespace {

// The classic scheme's system colours, by index.
constexpr std::array<Colour, 25> k_system_table = {
    RGB(212, 208, 200),  //  0 scroll bars
    RGB(58, 110, 165),   //  1 desktop
    RGB(10, 36, 106),    //  2 active title bar
    RGB(128, 128, 128),  //  3 inactive title bar
    RGB(212, 208, 200),  //  4 menu background
    RGB(255, 255, 255),  //  5 window background
    RGB(0, 0, 0),        //  6 window frame
    RGB(0, 0, 0),        //  7 menu text
    RGB(0, 0, 0),        //  8 window text
    RGB(255, 255, 255),  //  9 active title bar text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive title bar text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(64, 64, 64),     // 21 3D dark shadow
    RGB(212, 208, 200),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
};

}  // namespace

Colour resolve_colour(Colour colour) {
    if (!is_system_colour(colour)) return colour & 0xFFFFFF;
    const auto index = static_cast<std::uint32_t>(colour) & 0xFFu;
    return index < k_system_table.size() ? k_system_table[index] : RGB(0, 0, 0);
}

}  // namespace runtime
