// read_regular_file on Windows: opened by its wide path, judged by what was opened (a disk file, not a
// directory), then read.

#include "regular_file.h"

#include <algorithm>
#include <limits>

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

    // The size is a hint: the buffer never grows past it, so a file that grows while it is read is cut there.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min({size, max_bytes, static_cast<std::uintmax_t>(std::numeric_limits<std::size_t>::max())})));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(handle.get(), bytes.data() + got, wanted, &n, nullptr) || n == 0) break;
        got += n;
    }
    bytes.resize(got);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace sound
