// The lost game's wave file, read from the drive or, where the drive has none, from the user's data folder: the
// test build whose sounds' drive is a folder of the test's own plays the haga.wav it finds, whatever the case of
// its names, and a damaged one on the drive gives the chime even where the data folder has a good one; the game
// ends with status 0 either way.

#include <gtest/gtest.h>

#include <functional>

#include "forms/sound/audio_format.h"
#include "tests/e2e/capture.h"
#include "tests/e2e/harness.h"
#include "tests/sound/damaged_waves.h"
#include "tests/sound/signal_analysis.h"
#include "tests/sound/wave_builder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr double k_seconds = 0.3, k_hz = 440;

void write_tone(const fs::path& file) {
    fs::create_directories(file.parent_path());
    sound_test::write_file(file, sound_test::sine_wave(sound_test::wave_format(22050), k_seconds, k_hz));
}

// A lost game (the ship left standing in the aliens' way) of the drive-folder build, with the session's drive/ as
// its drive, data/ as XDG_DATA_HOME and no system data folder that the machine has, after `make_files` has made
// what it likes in the session's folder. The game names its file c:\asound\haga.wav. Returns its status; what it
// played is in the session's audio.raw.
std::optional<e2e::ExitStatus> play_lost_game(e2e::Session& session,
                                              const std::function<void(const fs::path& dir)>& make_files) {
    const fs::path drive = session.dir() / "drive";
    fs::create_directories(drive);
    make_files(session.dir());
    session.move_pointer(640, session.size().height - 4);
    e2e::Game& game = session.start_game(
        [&](e2e::Environment& environment) {
            environment.set("KORVANE_DRIVE_FOLDER", drive.string())
                .set("XDG_DATA_HOME", (session.dir() / "data").string())
                .set("XDG_DATA_DIRS", (session.dir() / "system-data").string());
        },
        e2e::drive_folder_binary());
    session.wait_for_window("Korvane");
    return game.wait_for_exit(60s);
}

// The capture holds the tone, and nothing longer: not the chime (0.8 s).
void expect_tone_heard(const e2e::Session& session) {
    const sound::AudioFormat format = sound::k_preferred_format;
    const sound::Samples capture = e2e::read_capture(session.dir() / "audio.raw");
    const auto heard = sound_test::sound_span(capture, format);
    ASSERT_TRUE(heard) << "nothing was heard";
    EXPECT_NEAR(static_cast<double>(heard->frames) / format.frequency, k_seconds, k_seconds * 0.05)
        << "the chime (0.8 s) or something else was heard";
    const sound::Samples tone(capture.begin() + static_cast<std::ptrdiff_t>(heard->first * 2),
                              capture.begin() + static_cast<std::ptrdiff_t>((heard->first + heard->frames) * 2));
    EXPECT_GT(sound_test::tone_share(tone, format, k_hz), 0.8);
}

TEST(LostGameSound, WaveFileOnTheDriveIsPlayed) {
    e2e::Session session;
    const auto status = play_lost_game(session, [](const fs::path& dir) { write_tone(dir / "drive/ASound/Haga.WAV"); });
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(session.game().stderr_text(), "");
    expect_tone_heard(session);
}

// A player without root has no /asound: the file stands flat in the game's folder of the user's data folder.
TEST(LostGameSound, WaveFileInTheUserDataFolderIsPlayedWhereTheDriveHasNone) {
    e2e::Session session;
    const auto status = play_lost_game(session, [](const fs::path& dir) {
        fs::create_directories(dir / "drive/asound");
        write_tone(dir / "data/korvane/HAGA.wav");
    });
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(session.game().stderr_text(), "");
    expect_tone_heard(session);
}

class LostGameDamagedSound : public testing::TestWithParam<sound_test::DamagedWave> {};

TEST_P(LostGameDamagedSound, EndsWithTheChime) {
    e2e::Session session;
    // A good file in the user's data folder is not reached: the drive's file is there, damaged as it is.
    const auto status = play_lost_game(session, [this](const fs::path& dir) {
        fs::create_directories(dir / "drive/ASound");
        GetParam().make(dir / "drive/ASound/Haga.WAV");
        write_tone(dir / "data/korvane/haga.wav");
    });
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(session.game().stderr_text(), "");
    EXPECT_EQ(e2e::only_chime_mismatch(e2e::read_capture(session.dir() / "audio.raw")), "");
}

// Those that crashed the game, took a gigabyte, and overflowed SDL's resampler, and one cut short in its header.
std::vector<sound_test::DamagedWave> game_breaking_waves() {
    std::vector<sound_test::DamagedWave> chosen;
    for (sound_test::DamagedWave& damaged : sound_test::damaged_waves()) {
        for (const char* name :
             {"OneHertzEightChannels", "OneHertzTwoChannels", "FourPointTwoMegahertz", "HeaderCutShort"}) {
            if (damaged.name == name) chosen.push_back(damaged);
        }
    }
    return chosen;
}

INSTANTIATE_TEST_SUITE_P(Damaged, LostGameDamagedSound, testing::ValuesIn(game_breaking_waves()),
                         [](const testing::TestParamInfo<sound_test::DamagedWave>& tested) {
                             return tested.param.name;
                         });

}  // namespace
