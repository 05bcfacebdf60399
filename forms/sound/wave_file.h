#pragma once
// Reading a wave file into the playing format, with limits on what a damaged or lying file can cost.

#include "forms/sound/audio_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sound {

// The sound's own channels and rate that are played; a header outside them is not a sound.
inline constexpr int k_max_wave_channels = 8;
inline constexpr std::uint32_t k_min_wave_rate = 1'000;
inline constexpr std::uint32_t k_max_wave_rate = 384'000;

// The most that one whole copy of the sound may take, decoded or converted: with the file's bytes and the
// decoder's input beside them, reading a wave file takes at most four times this.
inline constexpr std::uintmax_t k_max_sound_bytes = 32u * 1024u * 1024u;

struct WaveLimits {
    std::uintmax_t max_file_bytes = 0;                   // read no further into the file than this
    double max_seconds = 0;                              // keep no more of the sound than this
    std::uintmax_t max_sound_bytes = k_max_sound_bytes;  // and no more than fits in this, decoded or converted
};

// The file's sound converted to `format`, cut to the limits; nullopt when the file is not a regular file, cannot
// be read, is not a wave file SDL can decode, or holds no sound at all. A named pipe or a device is never waited
// on: the file is opened without blocking and judged by what was opened.
std::optional<Samples> read_wave_file(const std::filesystem::path& file, AudioFormat format, const WaveLimits& limits);

// The same for the file's bytes, already read (at most limits.max_file_bytes of them are looked at).
std::optional<Samples> decode_wave(std::vector<std::uint8_t> bytes, AudioFormat format, const WaveLimits& limits);

}  // namespace sound
