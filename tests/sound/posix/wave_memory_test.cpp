// No wave file makes reading it cost more than four times k_max_sound_bytes of memory: each case is read in a
// child process whose address space is held to what it had plus that much. A fault shows as an allocation that
// fails there (the child aborts on std::bad_alloc) rather than as a machine that swaps. Not built with the
// sanitizers, whose shadow memory alone is larger than any such limit.

#include "tests/sound/wave_builder.h"

#include "forms/sound/sound.h"
#include "forms/sound/wave_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sound_test {
namespace {

namespace fs = std::filesystem;
using sound::AudioFormat;

constexpr std::uintmax_t k_budget = 4 * sound::k_max_sound_bytes;
constexpr std::size_t k_file_bytes = sound::k_max_file_bytes;

std::uintmax_t address_space_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) ::_exit(90);
    std::fclose(statm);
    return static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
}

struct ReadResult {
    bool exited = false;
    int status = -1;  // 0: a sound, 1: no sound
    int signal = 0;
};

ReadResult read_under_the_budget(const fs::path& file, AudioFormat format) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        const rlimit limit{address_space_bytes() + k_budget, address_space_bytes() + k_budget};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(91);
        const auto samples = sound::read_wave_file(file, format, {sound::k_max_file_bytes, sound::k_max_seconds});
        ::_exit(samples && !samples->empty() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid");
    }
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// A file of k_file_bytes: a header and as many frames of the sine as fit.
Bytes filling_sine(const WaveHeader& header, std::size_t header_bytes = 44) {
    const double frame_bytes = header.channels * ((header.bits + 7) / 8);
    const double seconds = static_cast<double>(k_file_bytes - header_bytes) / frame_bytes / header.rate;
    Bytes bytes = sine_wave(header, seconds, 440);
    bytes.resize(std::min(bytes.size(), k_file_bytes));
    return bytes;
}

struct MemoryCase {
    const char* name;
    std::function<Bytes()> make;
    AudioFormat device;
    bool sound;  // whether it is a sound at all
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class WaveMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(WaveMemory, ReadingStaysWithinFourTimesTheSoundLimit) {
    TempDir dir;
    const fs::path file = dir.path() / "large.wav";
    write_file(file, GetParam().make());

    const ReadResult result = read_under_the_budget(file, GetParam().device);
    EXPECT_TRUE(result.exited) << "killed by signal " << result.signal
                               << (result.signal == SIGABRT ? " (an allocation beyond the budget)" : "");
    EXPECT_EQ(result.status, GetParam().sound ? 0 : 1);
}

constexpr AudioFormat k_device = sound::k_preferred_format;
constexpr AudioFormat k_wide_device{192'000, 8};

INSTANTIATE_TEST_SUITE_P(
    LargestFiles, WaveMemory,
    testing::Values(
        // Four bits to sixteen: the file's 32 MiB would decode to four times the limit.
        MemoryCase{"ImaAdpcmEightChannels", [] { return adpcm_wave(0x11, 8, 384'000, k_file_bytes / 2048 - 1); },
                   k_device, true},
        MemoryCase{"MsAdpcmMono", [] { return adpcm_wave(2, 1, 1'000, k_file_bytes / 256 - 1); }, k_device, true},
        // Eight bits to sixteen, then up 44 times in rate.
        MemoryCase{"MuLawAtTheLowestRate", [] { return filling_sine(wave_format(1'000, 1, 8, 7)); }, k_device, true},
        // Widened to 32 bits on decoding.
        MemoryCase{"Pcm24BitEightChannels", [] { return filling_sine(wave_format(384'000, 8, 24)); }, k_device, true},
        // A minute of it would be 184 MB on a device of 8 channels at 192 kHz.
        MemoryCase{"Pcm16BitToAWideDevice", [] { return filling_sine(wave_format(1'000, 2)); }, k_wide_device, true},
        MemoryCase{"HeaderClaimsFourGigabytes",
                   [] {
                       WaveHeader header = wave_format(48'000, 2);
                       header.riff_size = 0xFFFFFFFF;
                       header.data_size = 0xFFFFFFF0;
                       return filling_sine(header);
                   },
                   k_device, true},
        // Two frames at 1 Hz: 2048 seconds of resampler tail took a gigabyte.
        MemoryCase{"TwoChannelsAtOneHertz", [] { return sine_wave(wave_format(1, 2), 2, 0.25); }, k_device, false}),
    [](const testing::TestParamInfo<MemoryCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace sound_test
