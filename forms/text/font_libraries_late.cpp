// The font libraries loaded by their sonames when a FontLibrary is made, and unloaded when it goes.

#include "forms/text/font_libraries.h"

#include "forms/platform/late_library.h"

namespace text {

namespace {

// Needs `functions` and `bind` in scope; FT_Open_Face becomes bind(functions.FT_Open_Face,
// "FT_Open_Face").
#define KORVANE_BIND(name) bind(functions.name, #name);

template <typename Bind>
void bind_all(FreetypeFunctions& functions, Bind&& bind) {
    KORVANE_FREETYPE_FUNCTIONS(KORVANE_BIND)
}
const char* library_file(const FreetypeFunctions&) { return "libfreetype.so.6"; }

#if KORVANE_FONTCONFIG
template <typename Bind>
void bind_all(FontconfigFunctions& functions, Bind&& bind) {
    KORVANE_FONTCONFIG_FUNCTIONS(KORVANE_BIND)
}
const char* library_file(const FontconfigFunctions&) { return "libfontconfig.so.1"; }
#endif

}  // namespace

// library_ is initialised before functions_, so library_file may use its argument only to pick the
// overload, never read it.
template <typename Functions>
FontLibrary<Functions>::FontLibrary() : library_(std::make_shared<platform::LateLibrary>(library_file(functions_))) {
    if (!library_->loaded()) return;
    bool complete = true;
    // Function is deduced from each table entry, so every symbol is cast to its own pointer type.
    // One missing symbol leaves `complete` false for good.
    bind_all(functions_, [&]<typename Function>(Function& function, const char* name) {
        function = reinterpret_cast<Function>(library_->symbol(name));
        complete = complete && function != nullptr;
    });
    loaded_ = complete;
}

// The constructor's body is visible only here, so other sources link against these instantiations.
template class FontLibrary<FreetypeFunctions>;
#if KORVANE_FONTCONFIG
template class FontLibrary<FontconfigFunctions>;
#endif

}  // namespace text
