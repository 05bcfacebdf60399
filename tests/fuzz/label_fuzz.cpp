// libFuzzer target: any bytes as the label's font file, judged and drawn as the game draws its end's message. The
// input's first byte is the request and the screen, the rest the font file. Whatever the face, the render returns
// a mask whose coverage is exactly its width by its height and that fits the screen.

#include "forms/text/freetype_typeface.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// The label's own request first; then the styles that a face lacking them has synthesised (bold, the slant, both).
struct Style {
    bool bold;
    bool italic;
};
constexpr std::array k_styles{Style{true, true}, Style{false, false}, Style{true, false}, Style{false, true}};

// Screens from the usual down to ones too small for any letter.
constexpr std::array k_screens{runtime::TextBounds{1920, 1080}, runtime::TextBounds{3840, 2160},
                               runtime::TextBounds{640, 480},   runtime::TextBounds{320, 200},
                               runtime::TextBounds{100, 10},    runtime::TextBounds{24, 24},
                               runtime::TextBounds{1, 1},       runtime::TextBounds{0, 0}};

// The end's message, one letter, none, and text the faces' letters do not cover (with a byte that is no UTF-8).
const std::array<std::string, 4> k_texts{"YOU HAVE YOU HAVE FAILED EARTH IS DEAD", "Y", "",
                                         "\xC3\xA9\xE2\x82\xAC \xF0\x9F\x9A\x80 \xFF YOU"};

// Bits 0 and 1 are the style, 2 to 4 the screen, 5 and 6 the text; bit 7 asks for 6 points instead of 18.
struct Request {
    runtime::FontRequest font;
    runtime::TextBounds bounds;
    const std::string& text;
};

Request request_of(std::uint8_t byte) {
    const Style style = k_styles[byte & 3u];
    return {{"Comic Sans MS", (byte & 0x80u) != 0 ? 6 : 18, style.bold, style.italic},
            k_screens[(byte >> 2) & 7u],
            k_texts[(byte >> 5) & 3u]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Request request = request_of(data[0]);
    const runtime::TextMask mask = text::render_in_face(std::span<const std::uint8_t>(data + 1, size - 1), 0,
                                                        request.font, request.text, request.bounds);
    if (mask.width < 0 || mask.height < 0 || mask.width > request.bounds.width || mask.height > request.bounds.height ||
        mask.coverage.size() != static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height))
        std::abort();
    return 0;
}
