// read_regular_file on POSIX: opened without blocking, judged by fstat on what was opened, then read.

#include "regular_file.h"

#include <cerrno>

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
    return read_opened_file(static_cast<std::uintmax_t>(status.st_size), max_bytes,
                            [&](std::uint8_t* to, std::size_t room) -> std::size_t {
                                for (;;) {
                                    const ssize_t n = ::read(fd.get(), to, room);
                                    if (n < 0 && errno == EINTR) continue;
                                    return n > 0 ? static_cast<std::size_t>(n) : 0;
                                }
                            });
}

}  // namespace sound
