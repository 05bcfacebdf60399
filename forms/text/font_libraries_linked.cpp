// The font libraries linked into the program: the tables point at their functions, which are always there.

#include "forms/text/font_libraries.h"

namespace text {

#define KORVANE_LINK(name) functions_.name = &::name;

template <>
FontLibrary<FreetypeFunctions>::FontLibrary() : loaded_(true) {
    KORVANE_FREETYPE_FUNCTIONS(KORVANE_LINK)
}

#if KORVANE_FONTCONFIG
template <>
FontLibrary<FontconfigFunctions>::FontLibrary() : loaded_(true) {
    KORVANE_FONTCONFIG_FUNCTIONS(KORVANE_LINK)
}
#endif

}  // namespace text
