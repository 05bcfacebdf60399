#pragma once
// Faces found by fontconfig: whatever the user's and the system's configuration make installed, with their
// aliases.

#include <memory>

#include "forms/text/face_finder.h"

namespace text {

class FontconfigFaceFinder final : public FaceFinder {
public:
    // What becomes of fontconfig between finds. `keep` leaves its configuration loaded, and whatever
    // configuration the caller made current stays current. `after_each_find` ends fontconfig (FcFini) and
    // unloads it once a face has been found, for a program that finds one face and needs no more of fontconfig
    // than that file's name: its configuration and caches cost about a mebibyte.
    enum class Release { keep, after_each_find };

    explicit FontconfigFaceFinder(Release release = Release::keep);
    ~FontconfigFaceFinder() override;

    // The family asked for if installed; else its stand-in; else a face of the families the configuration lists
    // for the generic sans; else whatever font fontconfig matches at all. Among the faces of a family, one that
    // really has the styles asked for wins.
    FontFace find(const runtime::FontRequest& font) override;

private:
    struct Library;
    Release release_;
    std::unique_ptr<Library> library_;  // loaded at the first find; kept there unless released
};

}  // namespace text
