#pragma once
// Faces found by fontconfig: whatever the user's and the system's configuration make installed, with their
// aliases.

#include "face_finder.h"

namespace text {

class FontconfigFaceFinder final : public FaceFinder {
public:
    // The family asked for if installed; else its stand-in; else a face of the families the configuration lists
    // for the generic sans; else whatever font fontconfig matches at all. Among the faces of a family, one that
    // really has the styles asked for wins.
    FontFace find(const runtime::FontRequest& font) override;
};

}  // namespace text
