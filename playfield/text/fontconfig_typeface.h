#pragma once
// Label text drawn with SDL_ttf in the font that fontconfig finds for the request: the family asked for, else an
// installed stand-in for it, else any sans, preferring a face that really has the weight and slant asked for.

#include <memory>
#include <string>

#include "playfield/runtime/typeface.h"

namespace text {

// The installed face that stands for a request. Where `bold` or `italic` is false but was asked for, the face
// lacks that style and the renderer synthesises it.
struct FontFace {
    std::string file;  // empty when fontconfig knows no usable font at all
    int index = 0;     // the face's index inside a font collection file
    std::string family;
    bool bold = false;
    bool italic = false;
};

// The family asked for if installed; else "Comic Neue" for "Comic Sans MS"; else a sans; else whatever font
// fontconfig can offer.
FontFace find_font_face(const runtime::FontRequest& font);

// The font file fontconfig picks for the request; empty when it finds none at all.
std::string find_font_file(const runtime::FontRequest& font);

// Renders at the request's point size on a 96 dpi screen (18 points are 24 pixels). Each request's font is found
// and opened once and kept until the typeface is destroyed. Without a usable font every text renders empty.
class FontconfigTypeface final : public runtime::Typeface {
public:
    FontconfigTypeface();
    ~FontconfigTypeface() override;
    FontconfigTypeface(const FontconfigTypeface&) = delete;
    FontconfigTypeface& operator=(const FontconfigTypeface&) = delete;

    runtime::TextMask render(const runtime::FontRequest& font, const std::string& text) override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace text
