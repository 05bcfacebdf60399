#pragma once
// Label text drawn with SDL_ttf in the font that fontconfig finds for the request: the family asked for, else an
// installed stand-in for it, else any sans of the same weight and slant.

#include <memory>
#include <string>

#include "playfield/runtime/typeface.h"

namespace text {

// The font file fontconfig picks for the request; empty when it finds none at all.
std::string find_font_file(const runtime::FontRequest& font);

class FontconfigTypeface final : public runtime::Typeface {
public:
    FontconfigTypeface();
    ~FontconfigTypeface() override;
    runtime::TextMask render(const runtime::FontRequest& font, const std::string& text) override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace text
