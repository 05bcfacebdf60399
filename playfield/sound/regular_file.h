#pragma once
// Reading a sound's file: the second of the two steps of finding a sound's file (the first, where it is, is
// path_mapping.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sound {

// The first `max_bytes` bytes of the file, or all of it when it is shorter; nullopt when it cannot be opened,
// is not a regular file, or is empty. A named pipe or a device put where the file should be is never waited on:
// what is opened is judged, not the name, and the open itself does not block. A file that grows or shrinks while
// it is read gives what was there.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& file,
                                                           std::uintmax_t max_bytes);

}  // namespace sound
