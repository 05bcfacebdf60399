#pragma once
// Reading a file that the program is given by name (a sound, a font), so that nothing put in its place can hold
// the program up: a named pipe or a device is never waited on, since what is opened is judged, not the name, and
// the open itself does not block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// A regular file, open for reading.
class RegularFile {
public:
    // The file at `path` when what opens there is a regular file of at least one byte; nullopt otherwise.
    static std::optional<RegularFile> open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Its size when it was opened: it is read no further, and a file that shrinks afterwards reads as what is
    // there.
    std::uintmax_t size() const { return size_; }

    // Reads up to `count` bytes at `offset` into `to`, none past size(); returns how many it read, 0 at the end or
    // on an error.
    std::size_t read_at(std::uintmax_t offset, std::uint8_t* to, std::size_t count) const {
        if (offset >= size_) return 0;
        return read_within(offset, to, static_cast<std::size_t>(std::min<std::uintmax_t>(count, size_ - offset)));
    }

private:
    RegularFile(std::intptr_t handle, std::uintmax_t size) : handle_(handle), size_(size) {}
    void close();
    std::size_t read_within(std::uintmax_t offset, std::uint8_t* to, std::size_t count) const;

    std::intptr_t handle_;  // a file descriptor, or a Windows handle
    std::uintmax_t size_;
};

// The first `max_bytes` bytes of the file, or all of it when it is shorter; nullopt when it cannot be opened, is
// not a regular file, or is empty. The size the file had when it was opened is the most that is read: a file
// that grows while it is read is cut there.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file, std::uintmax_t max_bytes);

}  // namespace platform
