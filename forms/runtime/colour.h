#pragma once
// Colours as the program writes them: red in the low byte, green in the middle, blue in the high byte. A value
// with the high bit set names a system colour by its low byte; the runtime resolves it with a fixed table.

#include <cstdint>

namespace runtime {

using Colour = std::int32_t;

constexpr Colour RGB(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr Colour system_colour(int index) {
    return static_cast<Colour>(0x80000000u | static_cast<std::uint32_t>(index));
}

constexpr bool is_system_colour(Colour colour) { return (static_cast<std::uint32_t>(colour) & 0x80000000u) != 0; }

namespace system_colours {
constexpr Colour menu = system_colour(4);
constexpr Colour window_frame = system_colour(6);
constexpr Colour window_text = system_colour(8);
}  // namespace system_colours

// The explicit colour a value paints as: itself, or the table's entry for a system colour.
Colour resolve_colour(Colour colour);

// The screen's pixel format (0x00RRGGBB) from an explicit or system colour, and back.
constexpr std::uint32_t to_pixel(Colour explicit_colour) {
    const auto value = static_cast<std::uint32_t>(explicit_colour);
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}
constexpr Colour from_pixel(std::uint32_t pixel) {
    return static_cast<Colour>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}
inline std::uint32_t pixel_of(Colour colour) { return to_pixel(resolve_colour(colour)); }

}  // namespace runtime
