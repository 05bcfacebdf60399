#include "forms/text/face_finder.h"

#if KORVANE_FONTCONFIG
#include "forms/text/fontconfig_face_finder.h"
#else
#include "forms/text/font_folder_face_finder.h"
#include "forms/text/font_folders.h"
#endif

namespace text {

std::unique_ptr<FaceFinder> platform_face_finder() {
#if KORVANE_FONTCONFIG
    // The program finds one face, for the end's message: fontconfig's configuration need not outlive it.
    return std::make_unique<FontconfigFaceFinder>(FontconfigFaceFinder::Release::after_each_find);
#else
    return std::make_unique<FontFolderFaceFinder>(system_font_folders(), own_font_folders());
#endif
}

}  // namespace text
