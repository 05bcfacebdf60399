/*
 * Builds a table of damaged or unusual wave files, pairing a way to put each one on disk with the
 * sound that must be heard for it. One honest tone is cut short, given false header fields, or
 * rebuilt in another layout or encoding. The bytes are prepared while the table is built, but
 * nothing touches the disk until an entry's make is called with a path.
 */
#include "tests/sound/damaged_waves.h"

#include "tests/sound/wave_builder.h"

namespace sound_test {

namespace {

namespace fs = std::filesystem;

constexpr double k_tone_seconds = 0.2;

WaveHeader tone_header() { return WaveHeader{}; }  // 16-bit mono at 22050 Hz

Bytes tone(const WaveHeader& header = tone_header()) { return sine_data(header, k_tone_seconds, k_damaged_tone_hz); }

// The closure owns its bytes, so a case outlives the buffers it was built from and can write the
// same content more than once.
std::function<void(const fs::path&)> file_of(Bytes bytes) {
    return [bytes = std::move(bytes)](const fs::path& file) { write_file(file, bytes); };
}

// The min keeps a count beyond the end from growing the buffer, since resize would pad it with
// zeros.
Bytes first_bytes(Bytes bytes, std::size_t count) {
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}

// Takes a plain function pointer, so the lambdas passed in must capture nothing.
WaveHeader with(void (*change)(WaveHeader&)) {
    WaveHeader header = tone_header();
    change(header);
    return header;
}

}  // namespace

std::vector<DamagedWave> damaged_waves() {
    // 4,410 samples of 2 bytes after a 44-byte header make 8,864 bytes. TruncatedData keeps 44 +
    // 4,432 - 21 = 4,455 of them: 2,205 whole samples, or 0.1 s, and one stray byte.
    const Bytes honest = wave_bytes(tone_header(), tone());
    std::vector<DamagedWave> cases;

    cases.push_back({"ZeroBytes", file_of({}), Heard::Default});
    cases.push_back({"HeaderOnly", file_of(wave_bytes(tone_header(), {})), Heard::Default});
    cases.push_back({"HeaderCutShort", file_of(first_bytes(honest, 30)), Heard::Default});
    cases.push_back(
        {"NotAWave", file_of(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '\n'}), Heard::Default});
    // Cut in the middle of a sample, half way through the data the header promises.
    cases.push_back({"TruncatedData", file_of(first_bytes(honest, 44 + honest.size() / 2 - 21)), Heard::OwnOrDefault,
                     k_tone_seconds / 2});
    {
        WaveHeader header = tone_header();
        // The file holds only 8,820 bytes of samples, so the expected length follows the data and
        // not this claim.
        header.data_size = 10'000'000;
        cases.push_back(
            {"DataSizeLargerThanFile", file_of(wave_bytes(header, tone())), Heard::OwnOrDefault, k_tone_seconds});
    }
    {
        WaveHeader header = tone_header();
        header.riff_size = 0xFFFFFFFF;
        header.data_size = 0xFFFFFFF0;
        cases.push_back(
            {"HeaderClaimsFourGigabytes", file_of(wave_bytes(header, tone())), Heard::OwnOrDefault, k_tone_seconds});
    }
    cases.push_back(
        {"NoChannels", file_of(wave_bytes(with([](WaveHeader& h) { h.channels = 0; }), tone())), Heard::Default});
    cases.push_back(
        {"NoSampleRate", file_of(wave_bytes(with([](WaveHeader& h) { h.rate = 0; }), tone())), Heard::Default});
    cases.push_back(
        {"NoBitsPerSample", file_of(wave_bytes(with([](WaveHeader& h) { h.bits = 0; }), tone())), Heard::Default});
    // Only 1 to 8 channels at 1,000 to 384,000 Hz are played; a header outside them is judged before any
    // conversion is built. At a few hertz a tail of silence through the resampler is hours long; from about
    // 4.19 MHz SDL's resampler overflows.
    struct Layout {
        const char* name;
        std::uint16_t channels;
        std::uint32_t rate;
        double seconds;  // two frames at 1 Hz: the whole file is 52 or 76 bytes
        Heard heard;
    };
    // The highest rates get shorter tones to keep the files small: 0.01 s at 4,194,304 Hz is about
    // 41,900 samples, where 0.2 s would be about 839,000.
    for (const Layout& layout : {Layout{"LowestRate", 1, 1'000, k_tone_seconds, Heard::Own},
                                 Layout{"HighestRateEightChannels", 8, 384'000, k_tone_seconds, Heard::Own},
                                 Layout{"BelowTheLowestRate", 1, 999, k_tone_seconds, Heard::Default},
                                 Layout{"AboveTheHighestRate", 1, 384'001, k_tone_seconds, Heard::Default},
                                 Layout{"NineChannels", 9, 22'050, k_tone_seconds, Heard::Default},
                                 Layout{"OneHertzEightChannels", 8, 1, 2, Heard::Default},
                                 Layout{"OneHertzTwoChannels", 2, 1, 2, Heard::Default},
                                 Layout{"MillionHertz", 1, 1'000'000, 0.05, Heard::Default},
                                 Layout{"FourPointTwoMegahertz", 1, 4'194'304, 0.01, Heard::Default}}) {
        WaveHeader header = tone_header();
        header.channels = layout.channels;
        header.rate = layout.rate;
        // The samples are generated from the changed header, so their count and channels agree
        // with it and only the limits decide the outcome.
        cases.push_back({layout.name, file_of(wave_bytes(header, sine_data(header, layout.seconds, k_damaged_tone_hz))),
                         layout.heard, layout.seconds});
    }
    {
        const WaveHeader header = with([](WaveHeader& h) { h.channels = 8; });
        cases.push_back({"EightChannels", file_of(wave_bytes(header, tone(header))), Heard::Own, k_tone_seconds});
    }
    {
        const WaveHeader header = with([](WaveHeader& h) {
            // Format tag 3 is IEEE float, here with 32-bit samples; tag 6 in the next case is
            // A-law, at 8 bits a sample.
            h.format_tag = 3;
            h.bits = 32;
        });
        cases.push_back({"Float32", file_of(wave_bytes(header, tone(header))), Heard::Own, k_tone_seconds});
    }
    {
        const WaveHeader header = with([](WaveHeader& h) {
            h.format_tag = 6;
            h.bits = 8;
        });
        cases.push_back({"ALaw", file_of(wave_bytes(header, tone(header))), Heard::Own, k_tone_seconds});
    }
    {
        const WaveHeader header = with([](WaveHeader& h) { h.format_tag = 0x1234; });
        cases.push_back({"UnknownEncoding", file_of(wave_bytes(header, tone())), Heard::Default});
    }
    cases.push_back({"Directory", [](const fs::path& file) { fs::create_directory(file); }, Heard::Default});
    return cases;
}

}  // namespace sound_test
