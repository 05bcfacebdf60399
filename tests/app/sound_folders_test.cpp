// Where the end's wave files are found on Linux: the drive first, then the user's data folder, then the system's,
// each folder named by the environment as the XDG base directories read it, each file by its name alone.

#include "app/sound_folders.h"
#include "forms/sound/path_mapping.h"
#include "tests/sound/wave_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for a test's span, and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The folders for that HOME, XDG_DATA_HOME and XDG_DATA_DIRS (nullptr: unset).
std::vector<fs::path> folders_for(const char* home, const char* data_home, const char* data_dirs) {
    const ScopedVariable home_variable("HOME", home);
    const ScopedVariable data_home_variable("XDG_DATA_HOME", data_home);
    const ScopedVariable data_dirs_variable("XDG_DATA_DIRS", data_dirs);
    return app::sound_folders();
}

TEST(SoundFolders, AreTheDataFoldersTheEnvironmentNames) {
    const struct {
        const char* home;
        const char* data_home;
        const char* data_dirs;
        std::vector<fs::path> folders;
    } cases[] = {
        {"/home/p",
         nullptr,
         nullptr,
         {"/home/p/.local/share/korvane", "/usr/local/share/korvane", "/usr/share/korvane"}},
        {"/home/p", "", "", {"/home/p/.local/share/korvane", "/usr/local/share/korvane", "/usr/share/korvane"}},
        {"/home/p", "/data", "/a:/b/", {"/data/korvane", "/a/korvane", "/b/korvane"}},
        // A relative data home is no data home: the default stands in its place.
        {"/home/p", "data", "/a", {"/home/p/.local/share/korvane", "/a/korvane"}},
        // Relative and empty entries of the system's list are left out, not taken from the working folder.
        {"/home/p", "/data", "share::/a:./b:", {"/data/korvane", "/a/korvane"}},
        {"/home/p", "/data", ":", {"/data/korvane"}},
        // Without an absolute HOME there is no default data home; an absolute XDG_DATA_HOME needs none.
        {nullptr, nullptr, "/a", {"/a/korvane"}},
        {"", "", "/a", {"/a/korvane"}},
        {"home", "rel", "/a", {"/a/korvane"}},
        {nullptr, "/data", "/a", {"/data/korvane", "/a/korvane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") +
                     " XDG_DATA_HOME=" + (c.data_home ? c.data_home : "(unset)") +
                     " XDG_DATA_DIRS=" + (c.data_dirs ? c.data_dirs : "(unset)"));
        EXPECT_EQ(folders_for(c.home, c.data_home, c.data_dirs), c.folders);
    }
}

// A drive, a home with its data folder, and two system data folders, all in one temporary folder, with the
// environment naming them as a player's would.
class SoundFiles : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"drive/asound", "home/.local/share/korvane", "dirs1/korvane", "dirs2/korvane"})
            fs::create_directories(root() / folder);
    }
    const fs::path& root() const { return temp_.path(); }
    void put(const char* file, const sound_test::Bytes& bytes = {1}) { sound_test::write_file(root() / file, bytes); }

    // The file the lost game's sound finds, with the environment naming this fixture's folders.
    std::optional<fs::path> found_haga() const {
        const std::string dirs = (root() / "dirs1").string() + ":" + (root() / "dirs2").string();
        const std::vector<fs::path> folders = folders_for((root() / "home").c_str(), nullptr, dirs.c_str());
        return sound::find_sound_file("c:\\asound\\haga.wav", root() / "drive", folders);
    }

private:
    sound_test::TempDir temp_;
};

TEST_F(SoundFiles, TheDriveThenTheUserThenTheSystemHasTheFile) {
    const struct {
        std::vector<const char*> files;
        const char* found;  // nullptr: none
    } cases[] = {
        {{"drive/asound/haga.wav"}, "drive/asound/haga.wav"},
        {{"home/.local/share/korvane/haga.wav"}, "home/.local/share/korvane/haga.wav"},
        {{"dirs1/korvane/haga.wav"}, "dirs1/korvane/haga.wav"},
        {{"dirs2/korvane/haga.wav"}, "dirs2/korvane/haga.wav"},
        {{"drive/asound/haga.wav", "home/.local/share/korvane/haga.wav", "dirs1/korvane/haga.wav"},
         "drive/asound/haga.wav"},
        {{"home/.local/share/korvane/haga.wav", "dirs1/korvane/haga.wav"}, "home/.local/share/korvane/haga.wav"},
        {{"dirs1/korvane/haga.wav", "dirs2/korvane/haga.wav"}, "dirs1/korvane/haga.wav"},
        // Each name without regard to case, wherever it stands.
        {{"drive/asound/HAGA.WAV", "home/.local/share/korvane/haga.wav"}, "drive/asound/HAGA.WAV"},
        {{"home/.local/share/korvane/Haga.Wav"}, "home/.local/share/korvane/Haga.Wav"},
        {{"dirs2/korvane/hAGA.wav"}, "dirs2/korvane/hAGA.wav"},
        // Flat: the drive's folder is not looked for in a data folder, nor another sound's file taken.
        {{"home/.local/share/korvane/asound/haga.wav", "dirs1/korvane/yehh.wav"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found ? c.found : "(none)");
        for (const char* file : c.files) {
            fs::create_directories((root() / file).parent_path());
            put(file);
        }
        const std::optional<fs::path> found = found_haga();
        if (c.found) EXPECT_EQ(found, root() / c.found);
        else EXPECT_EQ(found, std::nullopt);
        for (const char* file : c.files) fs::remove(root() / file);
    }
}

// Only a missing file is looked for further: one that is there but cannot be played is the one found, and the
// chime plays for it.
TEST_F(SoundFiles, ADamagedFileOnTheDriveIsStillTheOneFound) {
    put("drive/asound/haga.wav", {});
    put("home/.local/share/korvane/haga.wav", sound_test::sine_wave(sound_test::wave_format(22050), 0.1, 440));
    EXPECT_EQ(found_haga(), root() / "drive/asound/haga.wav");
}

TEST_F(SoundFiles, OnlyADrivePathIsLookedForInTheFolders) {
    put("home/.local/share/korvane/haga.wav");
    const std::vector<fs::path> folders = {root() / "home/.local/share/korvane"};
    for (const char* path : {"haga.wav", "asound\\haga.wav", "c:\\asound\\..\\haga.wav"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(sound::find_sound_file(path, root() / "drive", folders), std::nullopt);
    }
    // The drive's root names no file to look for, where there is no drive.
    EXPECT_EQ(sound::find_sound_file("c:\\", root() / "gone", folders), std::nullopt);
    // A folder that is missing, or a file, is passed over.
    put("file");
    EXPECT_EQ(sound::find_sound_file("c:\\x\\haga.wav", root() / "drive",
                                     {root() / "gone", root() / "file", root() / "home/.local/share/korvane"}),
              root() / "home/.local/share/korvane/haga.wav");
}

}  // namespace
