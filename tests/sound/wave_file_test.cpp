// Reading wave files into the playing format, in this process: formats, limits and damaged files.

#include "tests/sound/damaged_waves.h"
#include "tests/sound/signal_analysis.h"
#include "tests/sound/wave_builder.h"

#include "forms/sound/sound.h"
#include "forms/sound/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace sound_test {
namespace {

using sound::AudioFormat;
using sound::k_preferred_format;
using sound::read_wave_file;
using sound::Samples;
using sound::WaveLimits;

constexpr WaveLimits k_limits{sound::k_max_file_bytes, sound::k_max_seconds};

double seconds_of(const Samples& samples, AudioFormat format) {
    return static_cast<double>(sound::frame_count(samples, format)) / format.frequency;
}

TEST(WaveFile, WaveInThePlayingFormatIsReadSampleForSample) {
    TempDir dir;
    Samples samples;
    for (int i = 0; i < 4410; ++i) {
        samples.push_back(static_cast<std::int16_t>(i * 7 - 15000));  // left
        samples.push_back(static_cast<std::int16_t>(-i * 3));         // right
    }
    const WaveHeader header = wave_format(44100, 2);
    write_file(dir.path() / "exact.wav", wave_bytes(header, pcm16_bytes(samples)));

    EXPECT_EQ(read_wave_file(dir.path() / "exact.wav", k_preferred_format, k_limits), samples);
}

struct SourceFormat {
    const char* name;
    WaveHeader header;
};

void PrintTo(const SourceFormat& format, std::ostream* out) { *out << format.name; }

class WaveFileFormats : public testing::TestWithParam<SourceFormat> {};

TEST_P(WaveFileFormats, KeepLengthAndPitchThroughConversion) {
    TempDir dir;
    const WaveHeader& header = GetParam().header;
    write_file(dir.path() / "tone.wav", sine_wave(header, 0.3, 440));

    const std::optional<Samples> samples = read_wave_file(dir.path() / "tone.wav", k_preferred_format, k_limits);
    ASSERT_TRUE(samples);
    EXPECT_NEAR(seconds_of(*samples, k_preferred_format), 0.3, 0.003);
    EXPECT_GT(tone_share(*samples, k_preferred_format, 440), 0.9);
    // The same tone on every channel of the file is the same on both of ours, give or take a downmix's rounding.
    for (std::size_t i = 0; i + 1 < samples->size(); i += 2) {
        ASSERT_LE(std::abs((*samples)[i] - (*samples)[i + 1]), 2) << "left and right differ at frame " << i / 2;
    }
}

INSTANTIATE_TEST_SUITE_P(AnyFormatSdlReads, WaveFileFormats,
                         testing::Values(SourceFormat{"Unsigned8Bit11025Mono", wave_format(11025, 1, 8)},
                                         SourceFormat{"Pcm16Bit22050Mono", wave_format(22050)},
                                         SourceFormat{"Pcm16Bit48000Stereo", wave_format(48000, 2)},
                                         SourceFormat{"Pcm24Bit96000Stereo", wave_format(96000, 2, 24)},
                                         SourceFormat{"Pcm32Bit44100Mono", wave_format(44100, 1, 32)},
                                         SourceFormat{"Float32Bit44100Mono", wave_format(44100, 1, 32, 3)},
                                         SourceFormat{"ALaw8000Mono", wave_format(8000, 1, 8, 6)},
                                         SourceFormat{"MuLaw8000Mono", wave_format(8000, 1, 8, 7)},
                                         SourceFormat{"Pcm16Bit22050SixChannels", wave_format(22050, 6)},
                                         SourceFormat{"Pcm32Bit384000HzEightChannelsHighest",
                                                      wave_format(384000, 8, 32)}),
                         [](const testing::TestParamInfo<SourceFormat>& tested) { return tested.param.name; });

// A float sample that is not a number, or is infinite, is played as silence; the samples around it as they are.
TEST(WaveFile, FloatSamplesThatAreNoNumbersAreSilence) {
    const float k_nan = std::numeric_limits<float>::quiet_NaN(), k_inf = std::numeric_limits<float>::infinity();
    const std::vector<float> floats = {
        0.5f, k_nan, -0.25f, k_inf, -k_inf, -k_nan, 0.125f, std::numeric_limits<float>::signaling_NaN(), 1.0f, 0.0f};
    Bytes data(floats.size() * 4);
    std::memcpy(data.data(), floats.data(), data.size());  // little-endian, as the machines the tests run on
    const sound::AudioFormat mono{44100, 1};
    const std::optional<Samples> samples =
        sound::decode_wave(wave_bytes(wave_format(44100, 1, 32, 3), data), mono, {1 << 20, 10.0});
    ASSERT_TRUE(samples);
    const std::vector<std::int16_t> expected = {16383, 0, -8192, 0, 0, 0, 4096, 0, 32767, 0};
    ASSERT_EQ(samples->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR((*samples)[i], expected[i], 1) << i;
}

// Float samples near the float's limit, mixed down and resampled, play at full scale: summed as they are, they
// would overflow to infinities whose difference is no number, which no conversion to 16 bits defines (here it
// came out as silence).
TEST(WaveFile, FloatSamplesNearTheLimitMixedAndResampledPlayAtFullScale) {
    const float k_top = std::numeric_limits<float>::max();
    const std::vector<float> floats(2 * 2205, k_top);  // a tenth of a second of two channels at 22050 Hz
    Bytes data(floats.size() * 4);
    std::memcpy(data.data(), floats.data(), data.size());
    const sound::AudioFormat mono{44100, 1};
    const std::optional<Samples> samples =
        sound::decode_wave(wave_bytes(wave_format(22050, 2, 32, 3), data), mono, {1 << 20, 10.0});
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 4410u);
    // The resampler rings where the sound begins and ends; between, the sound is one full-scale level.
    for (std::size_t i = samples->size() / 4; i < samples->size() * 3 / 4; ++i) ASSERT_EQ((*samples)[i], 32767) << i;
}

TEST(WaveFile, SoundLongerThanTheLimitIsCut) {
    TempDir dir;
    write_file(dir.path() / "long.wav", sine_wave(wave_format(44100, 2), 0.5, 440));

    const std::optional<Samples> samples =
        read_wave_file(dir.path() / "long.wav", k_preferred_format, {sound::k_max_file_bytes, 0.1});
    ASSERT_TRUE(samples);
    EXPECT_EQ(sound::frame_count(*samples, k_preferred_format), 4410u);
}

TEST(WaveFile, FileIsReadNoFurtherThanTheByteLimit) {
    TempDir dir;
    write_file(dir.path() / "long.wav", sine_wave(wave_format(44100, 2), 0.5, 440));

    // 44 bytes of header and 1000 frames of four bytes: the rest of the file is never seen.
    const std::optional<Samples> samples =
        read_wave_file(dir.path() / "long.wav", k_preferred_format, {44 + 4000, sound::k_max_seconds});
    ASSERT_TRUE(samples);
    EXPECT_EQ(sound::frame_count(*samples, k_preferred_format), 1000u);
}

TEST(WaveFile, MissingFileIsNotASound) {
    TempDir dir;
    EXPECT_FALSE(read_wave_file(dir.path() / "missing.wav", k_preferred_format, k_limits));
}

class DamagedWaveFiles : public testing::TestWithParam<DamagedWave> {};

TEST_P(DamagedWaveFiles, GiveTheirOwnSoundOrNone) {
    const DamagedWave& damaged = GetParam();
    TempDir dir;
    const std::filesystem::path file = dir.path() / "damaged.wav";
    damaged.make(file);

    const std::optional<Samples> samples = read_wave_file(file, k_preferred_format, k_limits);
    if (damaged.heard == Heard::Default) {
        EXPECT_FALSE(samples) << "decoded " << (samples ? samples->size() : 0) << " samples";
        return;
    }
    if (damaged.heard == Heard::Own) {
        ASSERT_TRUE(samples);
    }
    if (samples) {
        EXPECT_NEAR(seconds_of(*samples, k_preferred_format), damaged.own_seconds, damaged.own_seconds * 0.05);
        EXPECT_GT(tone_share(*samples, k_preferred_format, k_damaged_tone_hz), 0.8);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedWaveFiles, testing::ValuesIn(damaged_waves()),
                         [](const testing::TestParamInfo<DamagedWave>& tested) { return tested.param.name; });

}  // namespace
}  // namespace sound_test
