#pragma once
// The font libraries' functions that the label's text calls, as tables filled while a FontLibrary lives. Where
// the build loads them late (KORVANE_LATE_LIBRARIES) the library is loaded with the object and unloaded with it,
// and with it what only it needed (FreeType's own image libraries, fontconfig's parser); elsewhere the tables
// point at the functions linked into the program.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#if KORVANE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <memory>

namespace platform {
class LateLibrary;
}

namespace text {

#define KORVANE_FREETYPE_FUNCTIONS(F) \
    F(FT_Init_FreeType)               \
    F(FT_Done_FreeType)               \
    F(FT_Open_Face)                   \
    F(FT_Done_Face)                   \
    F(FT_Set_Char_Size)               \
    F(FT_Get_Char_Index)              \
    F(FT_Get_Kerning)                 \
    F(FT_Load_Glyph)                  \
    F(FT_GlyphSlot_Embolden)          \
    F(FT_GlyphSlot_Oblique)           \
    F(FT_Render_Glyph)

#define KORVANE_FONTCONFIG_FUNCTIONS(F) \
    F(FcInit)                           \
    F(FcFini)                           \
    F(FcPatternCreate)                  \
    F(FcPatternDestroy)                 \
    F(FcPatternAddString)               \
    F(FcPatternAddInteger)              \
    F(FcPatternGetString)               \
    F(FcPatternGetInteger)              \
    F(FcPatternGetBool)                 \
    F(FcConfigSubstitute)               \
    F(FcDefaultSubstitute)              \
    F(FcFontSort)                       \
    F(FcFontMatch)                      \
    F(FcFontSetDestroy)

#define KORVANE_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

struct FreetypeFunctions {
    KORVANE_FREETYPE_FUNCTIONS(KORVANE_FUNCTION_POINTER)
};

#if KORVANE_FONTCONFIG
struct FontconfigFunctions {
    KORVANE_FONTCONFIG_FUNCTIONS(KORVANE_FUNCTION_POINTER)
};
#endif

// One font library for the life of the object: false when it cannot be had (not installed, or lacking one of
// the functions), and then none of its functions may be called.
template <typename Functions>
class FontLibrary {
public:
    FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    explicit operator bool() const { return loaded_; }
    const Functions& operator*() const { return functions_; }
    const Functions* operator->() const { return &functions_; }

private:
    std::shared_ptr<const platform::LateLibrary> library_;  // none where the library is linked
    Functions functions_{};
    bool loaded_ = false;
};

}  // namespace text
