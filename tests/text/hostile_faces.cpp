/*
 * Patches chosen numbers inside a font file held in memory. Each with_ function takes its own copy
 * of the bytes, finds a table through the font's directory, overwrites big-endian fields in place
 * and returns the copy, so the caller's font is unchanged. Checksums are not recomputed.
 */
#include "tests/text/hostile_faces.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace text_test {

namespace {

std::uint16_t be16(const FontBytes& font, std::size_t at) {
    return static_cast<std::uint16_t>(font.at(at) << 8 | font.at(at + 1));
}
std::uint32_t be32(const FontBytes& font, std::size_t at) {
    return static_cast<std::uint32_t>(be16(font, at)) << 16 | be16(font, at + 2);
}
void put_be16(FontBytes& font, std::size_t at, std::uint16_t value) {
    font.at(at) = static_cast<std::uint8_t>(value >> 8);
    font.at(at + 1) = static_cast<std::uint8_t>(value);
}

// Where the table `tag` starts, from the font's table directory.
std::size_t table(const FontBytes& font, const char* tag) {
    const std::uint16_t tables = be16(font, 4);
    for (std::size_t i = 0; i < tables; ++i) {
        // A 12-byte header comes before 16-byte records, each with its table's offset at byte 8:
        // record 1 starts at 28, its offset at 36.
        const std::size_t record = 12 + 16 * i;
        if (std::memcmp(&font.at(record), tag, 4) == 0) return be32(font, record + 8);
    }
    throw std::runtime_error(std::string("the font has no ") + tag + " table");
}

}  // namespace

FontBytes read_font(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    FontBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty, so this catches it along with one too short for
    // the header.
    if (bytes.size() < 12) throw std::runtime_error("cannot read " + file);
    return bytes;
}

FontBytes with_line(FontBytes font, std::int16_t ascender, std::int16_t descender) {
    const std::size_t hhea = table(font, "hhea");
    // The cast keeps the two's complement bits: -100 is stored as FF 9C.
    put_be16(font, hhea + 4, static_cast<std::uint16_t>(ascender));
    put_be16(font, hhea + 6, static_cast<std::uint16_t>(descender));
    return font;
}

FontBytes with_units_per_em(FontBytes font, std::uint16_t units) {
    put_be16(font, table(font, "head") + 18, units);
    return font;
}

FontBytes with_advances(FontBytes font, std::uint16_t advance) {
    const std::uint16_t metrics = be16(font, table(font, "hhea") + 34);
    const std::size_t hmtx = table(font, "hmtx");
    // Each entry is an advance and a side bearing, two bytes apiece; the step of 4 leaves the
    // bearings alone.
    for (std::size_t i = 0; i < metrics; ++i) put_be16(font, hmtx + 4 * i, advance);
    return font;
}

}  // namespace text_test
