// Placeholder: no text yet.
#include "fontconfig_typeface.h"
namespace text {
struct FontconfigTypeface::Fonts {};
std::string find_font_file(const runtime::FontRequest&) { return {}; }
FontconfigTypeface::FontconfigTypeface() = default;
FontconfigTypeface::~FontconfigTypeface() = default;
runtime::TextMask FontconfigTypeface::render(const runtime::FontRequest&, const std::string&) { return {}; }
}
