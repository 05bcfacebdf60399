// read_regular_file on Windows: opened by its wide path, judged by what was opened (a disk file, not a
// directory), then read.

#include "regular_file.h"

#include <algorithm>

#include <windows.h>

namespace sound {

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file,
                                                           std::uintmax_t max_bytes) {
    // Others may go on writing, renaming or deleting the file while it is read, as they could on POSIX.
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so that it is refused below rather than by a failed open.
    const FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    // A pipe or a device (a console, a serial port) named in the file's place is never read from: a read could
    // wait for ever.
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const std::uintmax_t size =
        (static_cast<std::uintmax_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (size == 0) return std::nullopt;
    return read_opened_file(size, max_bytes, [&](std::uint8_t* to, std::size_t room) -> std::size_t {
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
        return ReadFile(handle.get(), to, wanted, &n, nullptr) ? n : 0;
    });
}

}  // namespace sound
