#pragma once
// A fontconfig that sees only chosen font files and rules, so a test decides which families exist and what the
// configuration says of them, whatever this machine has installed or configured.

#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/text/font_fixture.h"

namespace text_test {

// The generic sans as a desktop's configuration defines it.
inline const std::string k_sans_is_dejavu =
    "<alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>";

// Renames the family of one font file as fontconfig reads it, so that a test can have a family it has no file of.
inline std::string rename_family(const std::string& file, const std::string& family) {
    return "<match target=\"scan\"><test name=\"file\"><string>" + file +
           "</string></test><edit name=\"family\" mode=\"assign\" binding=\"same\"><string>" + family +
           "</string></edit></match>";
}

// While it lives, fontconfig knows these font files and rules and nothing else: no system fonts, no aliases
// but those given, no user configuration.
class OnlyFonts {
public:
    explicit OnlyFonts(const std::vector<std::string>& files, const std::string& rules = {})
        : previous_(FcConfigReference(nullptr)), config_(FcConfigCreate()) {
        if (!rules.empty()) {
            const std::string text = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
            if (!FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue))
                throw std::runtime_error("fontconfig rejected the rules: " + rules);
        }
        FcConfigBuildFonts(config_);
        for (const auto& file : files)
            if (!FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str())))
                throw std::runtime_error("fontconfig cannot read " + file);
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
