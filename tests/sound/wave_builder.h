#pragma once
// Wave files made by the tests: honest ones of any format, and ones whose header says what the test wants.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<std::uint8_t>;

struct WaveHeader {
    std::uint16_t format_tag = 1;  // 1 PCM, 3 IEEE float, 6 A-law, 7 mu-law
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::optional<std::uint32_t> riff_size;  // what the header claims; by default the truth
    std::optional<std::uint32_t> data_size;
    std::optional<std::uint16_t> block_align;  // by default a frame's bytes
    Bytes extension;                           // what follows the format chunk's first 16 bytes, its own size first
};

inline WaveHeader wave_format(std::uint32_t rate, std::uint16_t channels = 1, std::uint16_t bits = 16,
                              std::uint16_t format_tag = 1) {
    WaveHeader header;
    header.format_tag = format_tag;
    header.channels = channels;
    header.rate = rate;
    header.bits = bits;
    return header;
}

// The RIFF file: header, format chunk and data chunk holding `data`.
Bytes wave_bytes(const WaveHeader& header, const Bytes& data);

// Silent ADPCM (IMA, tag 0x11, or Microsoft's, tag 2) of `blocks` blocks of 256 bytes a channel, each block a
// valid one: its header, then zero codes.
Bytes adpcm_wave(std::uint16_t format_tag, std::uint16_t channels, std::uint32_t rate, std::size_t blocks);

// The extensible format (tag 0xFFFE) standing for `header`'s own format tag, with a sine in it.
Bytes extensible_sine_wave(const WaveHeader& header, double seconds, double hz);

// A sine of `hz` at `amplitude` (of full scale), the same on every channel, in the header's format.
Bytes sine_data(const WaveHeader& header, double seconds, double hz, double amplitude = 0.5);

// A honest file of a sine.
Bytes sine_wave(const WaveHeader& header, double seconds, double hz, double amplitude = 0.5);

// 16-bit samples as little-endian bytes, and back.
Bytes pcm16_bytes(const std::vector<std::int16_t>& samples);

void write_file(const std::filesystem::path& file, const Bytes& bytes);

// "C:\dir\file" for an absolute path of this file system.
std::string windows_path(const std::filesystem::path& file);

// A fresh directory under the system's temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace sound_test
