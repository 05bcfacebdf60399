// sndPlaySoundA end to end on SDL's disk audio driver: what was played is read back from the driver's file.
// Every case runs in a child process of its own (see child_player.h).

#include "tests/sound/posix/child_player.h"
#include "tests/sound/posix/unprivileged.h"

#include "tests/sound/damaged_waves.h"
#include "tests/sound/signal_analysis.h"
#include "tests/sound/wave_builder.h"

#include "forms/sound/sound.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound_test {
namespace {

namespace fs = std::filesystem;
using sound::k_preferred_format;
using sound::Samples;

constexpr std::size_t k_frame_bytes = 2 * sizeof(std::int16_t);  // the disk driver plays k_preferred_format

// A two-channel tone in the playing format, so that it reaches the device unchanged; the right channel is
// the left one halved and inverted, so that swapped channels show.
Samples stereo_tone(double seconds, double hz) {
    const WaveHeader mono = wave_format(44100);
    const Bytes bytes = sine_data(mono, seconds, hz, 0.6);
    Samples samples;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto left = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        samples.push_back(left);
        samples.push_back(static_cast<std::int16_t>(-left / 2));
    }
    return samples;
}

fs::path write_stereo_wave(const fs::path& file, const Samples& samples) {
    write_file(file, wave_bytes(wave_format(44100, 2), pcm16_bytes(samples)));
    return file;
}

void expect_ended_normally(const PlayRun& run, std::size_t calls) {
    EXPECT_TRUE(run.exited) << "killed by signal " << run.signal << (run.signal == SIGALRM ? " (watchdog)" : "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.results.size(), calls);
}

// The capture holds the default chime, sample for sample, and nothing else that is not silence.
void expect_only_default_chime(const PlayRun& run) {
    const Samples chime = whole_chime(k_preferred_format);
    const std::optional<std::size_t> at = find_samples(run.capture, chime, k_preferred_format);
    ASSERT_TRUE(at) << "the default chime was not played";
    const std::optional<Span> span = sound_span(run.capture, k_preferred_format);
    const std::optional<Span> chime_span = sound_span(chime, k_preferred_format);
    ASSERT_TRUE(span && chime_span);
    EXPECT_EQ(span->first, *at + chime_span->first);
    EXPECT_EQ(span->frames, chime_span->frames);
}

TEST(Playback, WaveIsPlayedSampleForSampleBeforeTheCallReturns) {
    TempDir dir;
    const Samples tone = stereo_tone(0.25, 440);
    const fs::path file = write_stereo_wave(dir.path() / "tone.wav", tone);

    const PlayRun run = play_in_child(dir.path(), {{windows_path(file), sound::SND_SYNC}});
    expect_ended_normally(run, 1);
    ASSERT_EQ(run.results, std::vector<std::int32_t>{1});

    const std::optional<std::size_t> at = find_samples(run.capture, tone, k_preferred_format);
    ASSERT_TRUE(at) << "the file's samples were not played as they are";
    const std::optional<Span> span = sound_span(run.capture, k_preferred_format);
    const std::optional<Span> tone_span = sound_span(tone, k_preferred_format);
    ASSERT_TRUE(span && tone_span);
    EXPECT_EQ(span->frames, tone_span->frames) << "something besides the file was heard";
    // Synchronous: every sample had reached the device when the call returned.
    EXPECT_GE(run.captured_bytes[0], (*at + tone.size() / 2) * k_frame_bytes);
}

TEST(Playback, ConvertedWaveKeepsItsLengthAndPitchUnderAnUpperCasePath) {
    TempDir dir;
    write_file(dir.path() / "tone.wav", sine_wave(wave_format(22050), 0.3, 1000));
    std::string path = windows_path(dir.path() / "tone.wav");
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const PlayRun run = play_in_child(dir.path(), {{path, 0}});
    expect_ended_normally(run, 1);
    ASSERT_EQ(run.results, std::vector<std::int32_t>{1});

    const std::optional<Span> span = sound_span(run.capture, k_preferred_format);
    ASSERT_TRUE(span);
    EXPECT_NEAR(static_cast<double>(span->frames) / k_preferred_format.frequency, 0.3, 0.005);
    const Samples heard(run.capture.begin() + static_cast<std::ptrdiff_t>(span->first * 2),
                        run.capture.begin() + static_cast<std::ptrdiff_t>((span->first + span->frames) * 2));
    EXPECT_GT(tone_share(heard, k_preferred_format, 1000), 0.9);
}

TEST(Playback, MissingFilePlaysTheDefaultChime) {
    TempDir dir;
    const PlayRun run = play_in_child(dir.path(), {{windows_path(dir.path() / "missing.wav"), 0}});
    expect_ended_normally(run, 1);
    EXPECT_EQ(run.results, std::vector<std::int32_t>{1});
    expect_only_default_chime(run);
}

TEST(Playback, NoAudioDeviceReturnsFalseAtOnce) {
    TempDir dir;
    ChildAudio no_device;
    no_device.driver = "korvane-no-such-driver";
    no_device.watchdog_seconds = 5;
    const PlayRun run = play_in_child(dir.path(), {{windows_path(dir.path() / "missing.wav"), 0}}, no_device);
    expect_ended_normally(run, 1);
    EXPECT_EQ(run.results, std::vector<std::int32_t>{0});
    EXPECT_FALSE(run.captured);
}

TEST(Playback, NoAudioDeviceIsSilentOnStandardError) {
    // An ALSA library with an empty configuration knows no device, whatever the machine has, and says so on
    // standard error; without the library the driver fails to start, which is the same answer.
    TempDir dir;
    write_file(dir.path() / "alsa.conf", {});
    ChildAudio alsa_without_devices;
    alsa_without_devices.driver = "alsa";
    alsa_without_devices.environment = {{"ALSA_CONFIG_PATH", (dir.path() / "alsa.conf").string()}};
    const PlayRun run =
        play_in_child(dir.path(), {{windows_path(dir.path() / "missing.wav"), 0}}, alsa_without_devices);
    expect_ended_normally(run, 1);
    EXPECT_EQ(run.results, std::vector<std::int32_t>{0});
    EXPECT_EQ(run.standard_error, "");
}

TEST(Playback, FlagsAndNullPathsPlayNothing) {
    // Asynchronous play, memory images, looping and not stopping a sound are not supported: they return false.
    // A null path names no sound, and nothing plays then, so it has stopped what played: true, as on Windows.
    TempDir dir;
    const fs::path file = write_stereo_wave(dir.path() / "tone.wav", stereo_tone(0.1, 440));
    constexpr std::uint32_t k_async = 0x0001, k_no_default = 0x0002, k_memory = 0x0004, k_loop = 0x0008,
                            k_no_stop = 0x0010;
    const PlayRun run = play_in_child(dir.path(), {{windows_path(file), k_async},
                                                   {windows_path(file), k_no_default},
                                                   {windows_path(file), k_memory},
                                                   {windows_path(file), k_async | k_loop},
                                                   {windows_path(file), k_no_stop},
                                                   {std::nullopt, 0}});
    expect_ended_normally(run, 6);
    EXPECT_EQ(run.results, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(run.captured) << "the audio device was opened";
}

TEST(Playback, StalledDeviceDoesNotHoldTheCallerPastTheSoundsLength) {
    // The driver waits 1.5 s for each 23 ms buffer: the half-second tone would take over half a minute to play.
    // The call gives up a second after the tone's length; the watchdog stands far below the half minute.
    TempDir dir;
    const fs::path file = write_stereo_wave(dir.path() / "tone.wav", stereo_tone(0.5, 440));
    ChildAudio stalled;
    stalled.disk_delay_ms = 1500;
    stalled.watchdog_seconds = 10;
    const PlayRun run = play_in_child(dir.path(), {{windows_path(file), 0}}, stalled);
    expect_ended_normally(run, 1);
    EXPECT_EQ(run.results, std::vector<std::int32_t>{1});
}

TEST(Playback, DeviceThatTakesNoMoreSamplesIsLeftBehindAndTheCallReturns) {
    // The driver writes into a named pipe that is held open and never read: once the pipe is full, SDL's audio
    // thread waits in its write for ever, and closing the device would wait for that thread. The call gives up
    // on the device a second after the tone's length and on its close half a second later; the next call finds
    // no device, and the exit that runs the destructors does not wait for it either.
    TempDir dir;
    const fs::path file = write_stereo_wave(dir.path() / "tone.wav", stereo_tone(1.0, 440));
    const fs::path pipe = dir.path() / "device.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ChildAudio stalled;
    stalled.disk_delay_ms = std::nullopt;  // in real time, as a sound server takes samples
    stalled.exit_normally = true;
    stalled.device_file = pipe;
    stalled.watchdog_seconds = 8;
    const PlayRun run = play_in_child(dir.path(), {{windows_path(file), 0}, {windows_path(file), 0}}, stalled);
    ::close(reader);
    expect_ended_normally(run, 2);
    EXPECT_EQ(run.results, (std::vector<std::int32_t>{1, 0}));
}

class DamagedWavePlayback : public testing::TestWithParam<DamagedWave> {};

TEST_P(DamagedWavePlayback, PlaysItsOwnSoundOrTheDefaultAndReturns) {
    const DamagedWave& damaged = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "damaged.wav";
    damaged.make(file);

    // The watchdog allows the sound's length many times over: it only tells a hang from a slow machine.
    ChildAudio watchdog;
    watchdog.watchdog_seconds = 20;
    if (damaged.needs_unprivileged) {
        lend_to_unprivileged(dir.path());
        watchdog.unprivileged = true;
    }
    const PlayRun run = play_in_child(dir.path(), {{windows_path(file), 0}}, watchdog);
    expect_ended_normally(run, 1);
    ASSERT_EQ(run.results, std::vector<std::int32_t>{1});

    const bool chime = find_samples(run.capture, whole_chime(k_preferred_format), k_preferred_format).has_value();
    if (damaged.heard == Heard::Default || (damaged.heard == Heard::OwnOrDefault && chime)) {
        expect_only_default_chime(run);
        return;
    }
    ASSERT_FALSE(chime) << "the default chime was played for a file with a sound of its own";
    const std::optional<Span> span = sound_span(run.capture, k_preferred_format);
    ASSERT_TRUE(span);
    EXPECT_NEAR(static_cast<double>(span->frames) / k_preferred_format.frequency, damaged.own_seconds,
                damaged.own_seconds * 0.05);
    const Samples heard(run.capture.begin() + static_cast<std::ptrdiff_t>(span->first * 2),
                        run.capture.begin() + static_cast<std::ptrdiff_t>((span->first + span->frames) * 2));
    EXPECT_GT(tone_share(heard, k_preferred_format, k_damaged_tone_hz), 0.8);
}

std::vector<DamagedWave> every_damaged_file() {
    std::vector<DamagedWave> cases = damaged_waves();
    for (DamagedWave& unreadable : unreadable_files()) cases.push_back(std::move(unreadable));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedWavePlayback, testing::ValuesIn(every_damaged_file()),
                         [](const testing::TestParamInfo<DamagedWave>& tested) { return tested.param.name; });

}  // namespace
}  // namespace sound_test
