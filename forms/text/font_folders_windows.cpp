// Where Windows keeps fonts: the fonts that a user installed for themselves alone
// (%LOCALAPPDATA%\Microsoft\Windows\Fonts), then the system's Fonts folder; and the zip's own fonts folder
// beside korvane.exe, whose Comic Neue sets the message on a Windows that has none of the label's faces.

#include "forms/text/font_folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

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

std::vector<std::filesystem::path> own_font_folders() {
    // The exe's path, however long: the buffer grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return {std::filesystem::path(path).parent_path() / L"fonts"};
}

}  // namespace text
