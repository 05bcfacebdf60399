#pragma once
// Finding the face file that stands for a font request: the family asked for where it is installed, else a
// stand-in for it, else a sans, else any font at all. How faces are found differs between platforms (fontconfig,
// or folders of font files); what counts as the best face does not.

#include <memory>
#include <string>

#include "forms/runtime/typeface.h"

namespace text {

// The installed face that stands for a request. Where `bold` or `italic` is false but was asked for, the face
// lacks that style and the renderer synthesises it.
struct FontFace {
    std::string file;  // empty when no usable font is installed at all
    int index = 0;     // the face's index inside a font collection file
    std::string family;
    bool bold = false;
    bool italic = false;
};

class FaceFinder {
public:
    virtual ~FaceFinder() = default;
    virtual FontFace find(const runtime::FontRequest& font) = 0;
};

// The finder of the platform the program was built for, over the fonts installed for the user and the system.
std::unique_ptr<FaceFinder> platform_face_finder();

}  // namespace text
