// read_regular_file on POSIX: opened without blocking, judged by fstat on what was opened, then read.

#include "regular_file.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file,
                                                           std::uintmax_t max_bytes) {
    // O_NONBLOCK: a named pipe swapped in after the name was looked up would otherwise hold the open until a
    // writer came.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return std::nullopt;

    // The size is a hint: the buffer never grows past it, so a file that grows while it is read is cut there.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min({static_cast<std::uintmax_t>(status.st_size), max_bytes,
                  static_cast<std::uintmax_t>(std::numeric_limits<std::size_t>::max())})));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace sound
