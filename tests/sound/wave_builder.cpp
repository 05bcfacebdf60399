/*
 * Builds wave files in memory, byte by byte, and puts them on disk for tests. Sample data is
 * encoded first, as a sine or from given samples, and wave_bytes then wraps it in the RIFF, format
 * and data chunks. ADPCM and extensible files take the same path, after their extra format fields
 * have been appended to the header's extension. Numbers go out low byte first through put16 and
 * put32, so the result doesn't depend on the machine's byte order, save that floats are assumed to
 * be IEEE.
 */
#include "tests/sound/wave_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <system_error>

namespace sound_test {

namespace {

void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

void put_tag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// G.711 A-law of a 16-bit sample.
std::uint8_t alaw(std::int16_t sample) {
    // Negative samples are mirrored around -0.5, so -1 gives 0 and -32768 gives 32767, and the
    // magnitude never exceeds 15 bits.
    int magnitude = sample >= 0 ? sample : -(sample + 1);
    const std::uint8_t sign = sample >= 0 ? 0x80 : 0x00;
    magnitude >>= 3;  // 13-bit
    int segment = 0;
    while (segment < 7 && magnitude >= (32 << segment)) ++segment;
    // Segments 0 and 1 share one step size, hence the special case. Sample 1000 becomes 125, which
    // lies in segment 2 (64 to 127) with mantissa 15: 0xAF, sent as 0xFA after the XOR.
    const int mantissa = segment == 0 ? magnitude >> 1 : (magnitude >> segment) & 0x0F;
    return static_cast<std::uint8_t>((sign | (segment << 4) | mantissa) ^ 0x55);
}

// G.711 mu-law of a 16-bit sample.
std::uint8_t mulaw(std::int16_t sample) {
    constexpr int k_bias = 0x84;
    const int sign = sample < 0 ? 0x80 : 0x00;
    int magnitude = sample < 0 ? -static_cast<int>(sample) : sample;
    // Clipping at 32635 keeps the biased sum within 32767, and the bias sets bit 7 or a higher
    // one, so the search below always ends on a set bit. Sample 1000 becomes 1132, whose top bit
    // 0x400 means segment 3, with mantissa 1: 0x31, inverted to 0xCE.
    magnitude = std::min(magnitude, 32635) + k_bias;
    int segment = 7;
    for (int mask = 0x4000; (magnitude & mask) == 0 && segment > 0; mask >>= 1) --segment;
    const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (segment << 4) | mantissa));
}

}  // namespace

Bytes wave_bytes(const WaveHeader& header, const Bytes& data) {
    // Bits round up to whole bytes per sample: 24-bit stereo gives 2 * 3 = 6. ADPCM must set its
    // own value, as its 4 bits would count as a byte.
    const std::uint32_t block_align = header.block_align.value_or(header.channels * ((header.bits + 7u) / 8u));
    const auto format_bytes = static_cast<std::uint32_t>(16 + header.extension.size());
    Bytes out;
    out.reserve(28 + format_bytes + data.size());
    put_tag(out, "RIFF");
    // Counts all that follows this field: "WAVE", two 8-byte chunk headers and both bodies, so 36
    // plus the data when there is no extension. A size set by the test changes only the claim; the
    // data is still written whole.
    put32(out, header.riff_size.value_or(static_cast<std::uint32_t>(4 + 8 + format_bytes + 8 + data.size())));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, format_bytes);
    put16(out, header.format_tag);
    put16(out, header.channels);
    put32(out, header.rate);
    put32(out, header.rate * block_align);
    put16(out, static_cast<std::uint16_t>(block_align));
    put16(out, header.bits);
    out.insert(out.end(), header.extension.begin(), header.extension.end());
    put_tag(out, "data");
    put32(out, header.data_size.value_or(static_cast<std::uint32_t>(data.size())));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes sine_data(const WaveHeader& header, double seconds, double hz, double amplitude) {
    // Rounded, because a product such as 0.3 * 22050 may land just below the whole number.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * header.rate));
    Bytes out;
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / header.rate);
        // The amplitude must not exceed 1, or the scaled value no longer fits the integer types.
        const auto s16 = static_cast<std::int16_t>(std::lround(value * 32767));
        for (int channel = 0; channel < header.channels; ++channel) {
            // The tag is tested before the bit depth: A-law and mu-law also have 8 bits and would
            // otherwise be written as unsigned PCM. Float samples are always four bytes, so their
            // header needs 32 bits.
            if (header.format_tag == 3) {
                const float f = static_cast<float>(value);
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                put32(out, bits);
            } else if (header.format_tag == 6) {
                out.push_back(alaw(s16));
            } else if (header.format_tag == 7) {
                out.push_back(mulaw(s16));
            } else if (header.bits == 8) {
                // 8-bit PCM is unsigned: silence is 128 and full scale runs from 1 to 255.
                out.push_back(static_cast<std::uint8_t>(std::lround(128 + value * 127)));
            } else if (header.bits == 24) {
                const auto s24 = static_cast<std::int32_t>(std::lround(value * 8388607));
                out.push_back(static_cast<std::uint8_t>(s24));
                out.push_back(static_cast<std::uint8_t>(s24 >> 8));
                out.push_back(static_cast<std::uint8_t>(s24 >> 16));
            } else if (header.bits == 32) {
                put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value * 2147483647.0))));
            } else {
                put16(out, static_cast<std::uint16_t>(s16));
            }
        }
    }
    return out;
}

Bytes adpcm_wave(std::uint16_t format_tag, std::uint16_t channels, std::uint32_t rate, std::size_t blocks) {
    constexpr std::uint16_t k_block_bytes_per_channel = 256;
    const bool ima = format_tag == 0x11;
    const std::uint16_t header_bytes = ima ? 4 : 7;  // of each channel's block header
    WaveHeader header = wave_format(rate, channels, 4, format_tag);
    header.block_align = static_cast<std::uint16_t>(k_block_bytes_per_channel * channels);
    // Each remaining byte holds two 4-bit codes, and the block header itself carries one sample
    // for IMA, two for the other: 252 * 2 + 1 = 505 frames against 249 * 2 + 2 = 500. The channel
    // count cancels out.
    const int frames_per_block =
        ima ? (k_block_bytes_per_channel - header_bytes) * 2 + 1 : (k_block_bytes_per_channel - header_bytes) * 2 + 2;
    if (ima) {
        put16(header.extension, 2);
        put16(header.extension, static_cast<std::uint16_t>(frames_per_block));
    } else {
        // The seven standard coefficient pairs.
        constexpr std::int16_t k_coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                       {240, 0}, {460, -208}, {392, -232}};
        // The extension's size without this field: two 16-bit counts and seven pairs of four
        // bytes, 2 + 2 + 28 = 32.
        put16(header.extension, 32);
        put16(header.extension, static_cast<std::uint16_t>(frames_per_block));
        put16(header.extension, 7);
        for (const auto& pair : k_coefficients) {
            put16(header.extension, static_cast<std::uint16_t>(pair[0]));
            put16(header.extension, static_cast<std::uint16_t>(pair[1]));
        }
    }
    Bytes data;
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::size_t start = data.size();
        if (ima) {
            for (int c = 0; c < channels; ++c) put32(data, 0);  // predictor 0, step index 0
        } else {
            for (int c = 0; c < channels; ++c) data.push_back(0);   // predictor
            for (int c = 0; c < channels; ++c) put16(data, 16);     // delta
            for (int c = 0; c < 2 * channels; ++c) put16(data, 0);  // the first two samples
        }
        // Zero codes fill the block up to its full alignment, which was set above and so can be
        // dereferenced.
        data.resize(start + *header.block_align, 0);
    }
    return wave_bytes(header, data);
}

Bytes extensible_sine_wave(const WaveHeader& header, double seconds, double hz) {
    WaveHeader extensible = header;
    extensible.format_tag = 0xFFFE;
    // 22 bytes follow: 2 of valid bits, 4 of speaker mask and a 16-byte GUID that begins with the
    // real format tag. The caller's extension must be empty, since this size has to come first.
    put16(extensible.extension, 22);
    put16(extensible.extension, header.bits);  // valid bits
    put32(extensible.extension, 0);            // no speaker positions
    put16(extensible.extension, header.format_tag);
    // The rest of the format's GUID: the same for every encoding.
    constexpr std::uint8_t k_guid_tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extensible.extension.insert(extensible.extension.end(), std::begin(k_guid_tail), std::end(k_guid_tail));
    // The samples are made from the original header: tag 0xFFFE matches no encoding in sine_data,
    // so float or A-law data would come out as PCM.
    return wave_bytes(extensible, sine_data(header, seconds, hz));
}

Bytes sine_wave(const WaveHeader& header, double seconds, double hz, double amplitude) {
    return wave_bytes(header, sine_data(header, seconds, hz, amplitude));
}

Bytes pcm16_bytes(const std::vector<std::int16_t>& samples) {
    Bytes out;
    out.reserve(samples.size() * 2);
    for (const std::int16_t sample : samples) put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

void write_file(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, because the stream stays failed and the write does nothing.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

std::string windows_path(const std::filesystem::path& file) {
    // "/tmp/a.wav" becomes "C:\tmp\a.wav".
    std::string text = "C:" + file.string();
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

TempDir::TempDir() {
    // A name nobody else has, made by whoever creates it first: create_directory is false when it exists.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("korvane-sound-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            // Replaces the default permissions, leaving access to the owner alone.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
    std::error_code error;
    // A test may have taken away its own write permission on the directory, which removal needs.
    // Both calls report through the error code, since a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

}  // namespace sound_test
