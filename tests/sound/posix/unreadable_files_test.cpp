// Files that a POSIX system has and a wave file's reader must not be held up or fooled by: a named pipe, which
// is never waited on, and a file its reader may not read, which is no sound even when it is a good one.

#include "tests/sound/posix/unprivileged.h"

#include "tests/sound/damaged_waves.h"
#include "tests/sound/wave_builder.h"

#include "forms/platform/regular_file.h"
#include "forms/sound/sound.h"
#include "forms/sound/wave_file.h"

#include <gtest/gtest.h>

namespace sound_test {
namespace {

class UnreadableFiles : public testing::TestWithParam<DamagedWave> {};

TEST_P(UnreadableFiles, AreReadAsNothing) {
    const DamagedWave& damaged = GetParam();
    TempDir dir;
    const std::filesystem::path file = dir.path() / "damaged.wav";
    damaged.make(file);
    const auto read_nothing = [&] {
        return !platform::read_regular_file(file, sound::k_max_file_bytes) &&
               !sound::read_wave_file(file, sound::k_preferred_format, {sound::k_max_file_bytes, sound::k_max_seconds});
    };
    if (!damaged.needs_unprivileged) {
        EXPECT_TRUE(read_nothing());
        return;
    }
    lend_to_unprivileged(dir.path());
    EXPECT_EQ(exit_status_unprivileged([&] { return read_nothing() ? 0 : 1; }), 0)
        << "a reader who may not read the file read it";
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFiles, testing::ValuesIn(unreadable_files()),
                         [](const testing::TestParamInfo<DamagedWave>& tested) { return tested.param.name; });

}  // namespace
}  // namespace sound_test
