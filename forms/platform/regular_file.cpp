/*
 * Hands a file's handle from one owner to the next, -1 marking an owner that has none, and reads a
 * file's first bytes into memory through open and read_at.
 */
#include "forms/platform/regular_file.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

RegularFile::RegularFile(RegularFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, -1);
        size_ = other.size_;
    }
    return *this;
}

RegularFile::~RegularFile() { close(); }

std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file,
                                                           std::uintmax_t max_bytes) {
    const std::optional<RegularFile> opened = RegularFile::open(file);
    if (!opened) return std::nullopt;
    // A file of 10 bytes with a max_bytes of 4 gets a buffer of 4.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min({opened->size(), max_bytes, static_cast<std::uintmax_t>(std::numeric_limits<std::size_t>::max())})));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = opened->read_at(got, bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    // When the file shrank or a read failed part way, this drops the zeros behind the bytes read.
    bytes.resize(got);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace platform
