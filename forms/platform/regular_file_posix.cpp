// Regular files on POSIX: opened without blocking, judged by fstat on what was opened, read by pread.

#include "forms/platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<RegularFile> RegularFile::open(const std::filesystem::path& path) {
    // O_NONBLOCK: a named pipe swapped in after the name was looked up would otherwise hold the open until a
    // writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, static_cast<std::uintmax_t>(status.st_size));
}

void RegularFile::close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

std::size_t RegularFile::read_within(std::uintmax_t offset, std::uint8_t* to, std::size_t count) const {
    count = std::min<std::size_t>(count, SSIZE_MAX);
    for (;;) {
        const ssize_t n = ::pread(static_cast<int>(handle_), to, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace platform
