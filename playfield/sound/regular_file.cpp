#include "regular_file.h"

#include <algorithm>
#include <limits>

namespace sound {

std::optional<std::vector<std::uint8_t>> read_opened_file(
    std::uintmax_t size, std::uintmax_t max_bytes, const std::function<std::size_t(std::uint8_t*, std::size_t)>& read_some) {
    // The size is a hint: the buffer never grows past it, so a file that grows while it is read is cut there.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min({size, max_bytes, static_cast<std::uintmax_t>(std::numeric_limits<std::size_t>::max())})));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = read_some(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace sound
