#pragma once
// Faces found by file name in folders of font files, where there is no fontconfig: the faces are those the table
// of known families names (font_families.h), looked for through each folder and its subfolders.

#include <filesystem>
#include <vector>

#include "forms/text/face_finder.h"

namespace text {

class FontFolderFaceFinder final : public FaceFinder {
public:
    // The folders in order of precedence: a face in an earlier folder wins over the same file in a later one.
    // The last resort's folders (the program's own faces) are looked in only where `folders` hold none of the
    // known families' faces.
    explicit FontFolderFaceFinder(std::vector<std::filesystem::path> folders,
                                  std::vector<std::filesystem::path> last_resort = {});

    // The family asked for where one of its faces is there; else its stand-in; else one of the sans families;
    // the same in the last resort's folders; else the first font file of all (of no known family or style).
    // Among the faces of the families in play, one that really has the styles asked for wins.
    FontFace find(const runtime::FontRequest& font) override;

private:
    std::vector<std::filesystem::path> folders_;
    std::vector<std::filesystem::path> last_resort_;
};

}  // namespace text
