#pragma once
// Reading a wave file into the playing format, with limits on what a damaged or lying file can cost.

#include "audio_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sound {

struct WaveLimits {
    std::uintmax_t max_file_bytes = 0;  // read no further into the file than this
    double max_seconds = 0;             // keep no more of the sound than this
};

// The file's sound converted to `format`, cut to the limits; nullopt when the file is not a regular file, cannot
// be read, is not a wave file SDL can decode, or holds no sound at all.
std::optional<Samples> read_wave_file(const std::filesystem::path& file, AudioFormat format,
                                      const WaveLimits& limits);

}  // namespace sound
