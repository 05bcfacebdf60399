// Windows paths found on this file system: drive as root, separators, dots, and names matched without case.

#include "wave_builder.h"

#include "playfield/sound/sound.h"

#include <gtest/gtest.h>

namespace sound_test {
namespace {

namespace fs = std::filesystem;
using sound::map_drive_path;

// A small drive: the game's two sounds, names in other cases, two names that differ only in case, a file where a
// directory might be expected, and names beyond ASCII.
class DrivePaths : public testing::Test {
protected:
    void SetUp() override {
        for (const char* directory : {"asound", "Mixed", "twins", "caf\xC3\xA9"}) fs::create_directory(root() / directory);
        for (const char* file : {"asound/yehh.wav", "asound/haga.wav", "Mixed/Case.WAV", "twins/a.wav", "twins/A.wav",
                                 "file.txt", "caf\xC3\xA9/\xC3\xA9t\xC3\xA9.wav"}) {
            write_file(root() / file, {});
        }
    }
    const fs::path& root() const { return drive_.path(); }

private:
    TempDir drive_;
};

TEST_F(DrivePaths, AbsolutePathsFindTheFileTheyName) {
    const struct {
        const char* windows_path;
        const char* found;
    } cases[] = {
        {"c:\\asound\\yehh.wav", "asound/yehh.wav"},
        {"c:\\asound\\haga.wav", "asound/haga.wav"},
        {"C:\\ASOUND\\YEHH.WAV", "asound/yehh.wav"},
        {"c:\\mixed\\case.wav", "Mixed/Case.WAV"},
        {"d:\\Asound\\Haga.Wav", "asound/haga.wav"},  // every drive letter is the one file system
        {"\\asound\\yehh.wav", "asound/yehh.wav"},    // the root of the current drive
        {"c:/asound/yehh.wav", "asound/yehh.wav"},
        {"c:\\\\asound\\\\yehh.wav", "asound/yehh.wav"},
        {"c:\\asound\\.\\..\\asound\\yehh.wav", "asound/yehh.wav"},
        {"c:\\..\\..\\asound\\yehh.wav", "asound/yehh.wav"},  // ".." stops at the root
        {"c:\\twins\\A.wav", "twins/A.wav"},                  // an exact match wins
        {"c:\\twins\\a.wav", "twins/a.wav"},
        {"c:\\TWINS\\a.WAV", "twins/A.wav"},              // otherwise the first in byte order
        {"c:\\caf\xE9\\\xE9t\xE9.wav", "caf\xC3\xA9/\xC3\xA9t\xC3\xA9.wav"},  // Windows-1252 to UTF-8
        {"c:\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows_path);
        const std::optional<fs::path> found = map_drive_path(c.windows_path, root());
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, *c.found ? root() / c.found : root());
    }
}

TEST_F(DrivePaths, NamesThatMatchNothingFindNothing) {
    for (const char* windows_path : {"c:\\asound\\missing.wav", "c:\\nosuch\\yehh.wav", "c:\\asound\\yehh.wav\\x",
                                     "c:\\file.txt\\yehh.wav", "c:\\asound\\yehh",
                                     "\\\\server\\share\\yehh.wav", "\\\\?\\c:\\asound\\yehh.wav", ""}) {
        SCOPED_TRACE(windows_path);
        EXPECT_EQ(map_drive_path(windows_path, root()), std::nullopt);
    }
}

TEST_F(DrivePaths, MissingRootFindsNothing) {
    EXPECT_EQ(map_drive_path("c:\\asound\\yehh.wav", root() / "gone"), std::nullopt);
}

TEST_F(DrivePaths, RelativePathsStartAtTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(root() / "asound");
    const struct {
        const char* windows_path;
        const char* found;
    } cases[] = {
        {"yehh.wav", "asound/yehh.wav"},
        {"HAGA.WAV", "asound/haga.wav"},
        {"c:haga.wav", "asound/haga.wav"},  // the current directory of the drive
        {".\\yehh.wav", "asound/yehh.wav"},
        {"..\\mixed\\CASE.wav", "Mixed/Case.WAV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows_path);
        const std::optional<fs::path> found = map_drive_path(c.windows_path, root());
        EXPECT_TRUE(found && fs::equivalent(*found, root() / c.found));
    }
    EXPECT_EQ(map_drive_path("missing.wav", root()), std::nullopt);
    fs::current_path(previous);
}

TEST(DrivePath, DefaultRootIsTheFileSystemRoot) {
    TempDir dir;
    write_file(dir.path() / "Tone.wav", {});
    EXPECT_EQ(sound::map_drive_path(windows_path(dir.path() / "TONE.WAV")), dir.path() / "Tone.wav");
}

}  // namespace
}  // namespace sound_test
