// Drive paths found on this file system: the drive as a folder, separators, and names matched without case.

#include "tests/sound/wave_builder.h"

#include "forms/platform/regular_file.h"
#include "forms/sound/path_mapping.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

namespace sound_test {
namespace {

namespace fs = std::filesystem;

// The file a drive path names on the drive alone, with no folders of sound files to look in after it.
std::optional<fs::path> on_drive(std::string_view windows_path, const fs::path& drive_root) {
    return sound::find_sound_file(windows_path, drive_root, {});
}

// A small drive: the game's two sounds, names in other cases, two names that differ only in case, and a file
// where a directory might be expected.
class DrivePaths : public testing::Test {
protected:
    void SetUp() override {
        for (const char* directory : {"asound", "Mixed", "twins"}) fs::create_directory(root() / directory);
        for (const char* file :
             {"asound/yehh.wav", "asound/haga.wav", "Mixed/Case.WAV", "twins/a.wav", "twins/A.wav", "file.txt"}) {
            write_file(root() / file, {});
        }
    }
    const fs::path& root() const { return drive_.path(); }

private:
    TempDir drive_;
};

TEST_F(DrivePaths, DrivePathsFindTheFileTheyName) {
    const struct {
        const char* windows_path;
        const char* found;
    } cases[] = {
        {"c:\\asound\\yehh.wav", "asound/yehh.wav"},
        {"c:\\asound\\haga.wav", "asound/haga.wav"},
        {"C:\\ASOUND\\YEHH.WAV", "asound/yehh.wav"},
        {"c:\\mixed\\case.wav", "Mixed/Case.WAV"},
        {"d:\\Asound\\Haga.Wav", "asound/haga.wav"},  // every drive letter is the one file system
        {"c:/asound/yehh.wav", "asound/yehh.wav"},
        {"c:\\\\asound\\\\yehh.wav", "asound/yehh.wav"},
        {"c:\\twins\\A.wav", "twins/A.wav"},  // an exact match wins
        {"c:\\twins\\a.wav", "twins/a.wav"},
        {"c:\\TWINS\\a.WAV", "twins/A.wav"},  // otherwise the first in byte order
        {"c:\\", ""},
    };
    // Where the file system itself ignores case (Windows), the two names of the twins are one file.
    const bool twins_are_two = fs::directory_iterator(root() / "twins") != fs::directory_iterator() &&
                               std::next(fs::directory_iterator(root() / "twins")) != fs::directory_iterator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows_path);
        if (!twins_are_two && std::string_view(c.found).starts_with("twins/")) continue;
        const std::optional<fs::path> found = on_drive(c.windows_path, root());
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, *c.found ? root() / c.found : root());
    }
}

TEST_F(DrivePaths, PathsThatNameNothingOnTheDriveFindNothing) {
    // A file of the drive's parent folder, which ".." would reach.
    const fs::path outside = root().parent_path() / (root().filename().string() + "-outside.wav");
    write_file(outside, {});
    for (const std::string& windows_path : std::vector<std::string>{
             "c:\\asound\\missing.wav", "c:\\nosuch\\yehh.wav", "c:\\asound\\yehh.wav\\x", "c:\\file.txt\\yehh.wav",
             "c:\\asound\\yehh", "", "c:", "c:asound\\yehh.wav", "\\asound\\yehh.wav", "asound\\yehh.wav",
             "\\\\server\\share\\yehh.wav", "\\\\?\\c:\\asound\\yehh.wav", "1:\\asound\\yehh.wav",
             "c:\\asound\\.\\yehh.wav", "c:\\asound\\..\\asound\\yehh.wav", "c:\\..\\" + outside.filename().string()}) {
        SCOPED_TRACE(windows_path);
        EXPECT_EQ(on_drive(windows_path, root()), std::nullopt);
    }
    fs::remove(outside);
}

TEST_F(DrivePaths, MissingDriveFindsNothing) {
    EXPECT_EQ(on_drive("c:\\asound\\yehh.wav", root() / "gone"), std::nullopt);
}

// Windows opens a sound's path as it is (system_sound_file): there, nothing is mapped onto a root.
#ifdef _WIN32
TEST(SystemSoundFile, IsThePathItselfAndOpens) {
    TempDir dir;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    write_file(dir.path() / "Tone.wav", bytes);
    const std::optional<fs::path> found = sound::system_sound_file((dir.path() / "TONE.WAV").string());
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir.path() / "TONE.WAV");
    EXPECT_EQ(platform::read_regular_file(*found, 100), bytes);
    EXPECT_EQ(sound::system_sound_file(""), std::nullopt);
}
#else
TEST(SystemSoundFile, DriveIsTheFileSystemRoot) {
    TempDir dir;
    write_file(dir.path() / "Tone.wav", {});
    EXPECT_EQ(sound::system_sound_file(windows_path(dir.path() / "TONE.WAV")), dir.path() / "Tone.wav");
}
#endif

}  // namespace
}  // namespace sound_test
