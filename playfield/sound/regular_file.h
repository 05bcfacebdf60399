#pragma once
// Reading a sound's file: the second of the two steps of finding a sound's file (the first, where it is, is
// path_mapping.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sound {

// The first `max_bytes` bytes of the file, or all of it when it is shorter; nullopt when it cannot be opened,
// is not a regular file, or is empty. A named pipe or a device put where the file should be is never waited on:
// what is opened is judged, not the name, and the open itself does not block. A file that grows or shrinks while
// it is read gives what was there.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file,
                                                           std::uintmax_t max_bytes);

// What each system's read_regular_file does once its file is open and judged a regular one of `size` bytes: reads
// up to `max_bytes` of it through `read_some`, which fills what it can of the room it is given and returns how many
// bytes it put there, 0 at the end or on an error. Nullopt when nothing was read.
std::optional<std::vector<std::uint8_t>> read_opened_file(
    std::uintmax_t size, std::uintmax_t max_bytes, const std::function<std::size_t(std::uint8_t*, std::size_t)>& read_some);

}  // namespace sound
