#pragma once
// How the runtime draws a label's caption without knowing where its fonts come from.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace runtime {

struct FontRequest {
    std::string family;  // "Comic Sans MS"
    int points = 0;
    bool bold = false;
    bool italic = false;
};

// The most room a line of text may take, in pixels: the screen it is drawn on.
struct TextBounds {
    int width = 0;
    int height = 0;
};
inline constexpr TextBounds k_unbounded{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

// One line of text as coverage: 0 (background) to 255 (text colour), width * height, row-major.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class Typeface {
public:
    virtual ~Typeface() = default;
    // The text on one line, cut at `bounds`.
    virtual TextMask render(const FontRequest& font, const std::string& text, TextBounds bounds) = 0;
    TextMask render(const FontRequest& font, const std::string& text) { return render(font, text, k_unbounded); }
};

// Draws nothing and measures every text as empty: for runs that need no text at all.
class NoTypeface final : public Typeface {
public:
    using Typeface::render;
    TextMask render(const FontRequest&, const std::string&, TextBounds) override { return {}; }
};

}  // namespace runtime
