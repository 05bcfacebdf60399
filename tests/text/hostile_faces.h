#pragma once
// Font files damaged on purpose, made from the test fonts: the numbers a face claims for its line, its letters and
// its scale set to what no real face has, the tables left as they are otherwise.

#include <cstdint>
#include <string>
#include <vector>

namespace text_test {

using FontBytes = std::vector<std::uint8_t>;

FontBytes read_font(const std::string& file);

// The face's hhea ascender and descender, in font units.
FontBytes with_line(FontBytes font, std::int16_t ascender, std::int16_t descender);
// The face's head unitsPerEm.
FontBytes with_units_per_em(FontBytes font, std::uint16_t units);
// Every advance of the face's hmtx, in font units.
FontBytes with_advances(FontBytes font, std::uint16_t advance);

}  // namespace text_test
