#pragma once
// Fonts as the tests need them: the label's request, which faces this machine has installed, and a fontconfig
// that sees only chosen font files, so a test can take away the family asked for or every font at once.

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

#include "playfield/runtime/typeface.h"

namespace text_test {

inline runtime::FontRequest label_font() { return {"Comic Sans MS", 18, true, true}; }

// The file of an installed face of `family` whose style name is `style` ("Bold Italic"); empty if there is none.
inline std::string installed_face(const std::string& family, const std::string& style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, wanted);
    std::string file;
    FcChar8* name = nullptr;
    if (found && found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &name) == FcResultMatch)
        file = reinterpret_cast<const char*>(name);
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return file;
}

inline bool family_installed(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, wanted);
    const bool any = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return any;
}

// While it lives, fontconfig knows these font files and nothing else: no system fonts, no aliases.
class OnlyFonts {
public:
    explicit OnlyFonts(const std::vector<std::string>& files)
        : previous_(FcConfigReference(nullptr)), config_(FcConfigCreate()) {
        FcConfigBuildFonts(config_);
        for (const auto& file : files) FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
        FcConfigSetCurrent(config_);
    }
    ~OnlyFonts() {
        FcConfigSetCurrent(previous_);
        FcConfigDestroy(previous_);
        FcConfigDestroy(config_);
    }
    OnlyFonts(const OnlyFonts&) = delete;
    OnlyFonts& operator=(const OnlyFonts&) = delete;

private:
    FcConfig* previous_;
    FcConfig* config_;
};

}  // namespace text_test
