// Regular files on Windows: opened by their wide path, judged by what was opened (a disk file, not a directory),
// read at an offset.

#include "forms/platform/regular_file.h"

#include <algorithm>

#include <windows.h>

namespace platform {

namespace {

HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

std::optional<RegularFile> RegularFile::open(const std::filesystem::path& path) {
    // Others may go on writing, renaming or deleting the file while it is read, as they could on POSIX.
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so that it is refused below rather than by a failed open.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    RegularFile file(reinterpret_cast<std::intptr_t>(handle), 0);
    // A pipe or a device (a console, a serial port) named in the file's place is never read from: a read could
    // wait for ever.
    if (GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information) || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    file.size_ = (static_cast<std::uintmax_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (file.size_ == 0) return std::nullopt;
    return file;
}

void RegularFile::close() {
    if (handle_ != -1) CloseHandle(native(handle_));
    handle_ = -1;
}

std::size_t RegularFile::read_within(std::uintmax_t offset, std::uint8_t* to, std::size_t count) const {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    return ReadFile(native(handle_), to, wanted, &n, &at) ? n : 0;
}

}  // namespace platform
