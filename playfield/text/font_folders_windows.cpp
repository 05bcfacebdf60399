// Where Windows keeps fonts: the fonts that a user installed for themselves alone
// (%LOCALAPPDATA%\Microsoft\Windows\Fonts), then the system's Fonts folder.

#include "font_folder_face_finder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace text {

namespace {

std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = path;
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::vector<std::filesystem::path> system_font_folders() {
    std::vector<std::filesystem::path> folders;
    if (const auto local = known_folder(FOLDERID_LocalAppData); !local.empty())
        folders.push_back(local / L"Microsoft" / L"Windows" / L"Fonts");
    if (auto fonts = known_folder(FOLDERID_Fonts); !fonts.empty()) folders.push_back(std::move(fonts));
    return folders;
}

}  // namespace text
