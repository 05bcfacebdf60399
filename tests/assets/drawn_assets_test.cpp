// The committed files of assets/ are what the drawing tool draws: its sources and the files cannot drift apart.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"

// Runs the drawing tool as a child process that writes into a fresh temporary directory, then
// compares each listed file byte for byte with the copy embedded in the build. The exit status is
// checked before a file is read, and the directory is removed when its test ends. A second test
// runs the tool with no argument and expects exit status 2.
extern char** environ;

namespace {

namespace fs = std::filesystem;

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "korvane-assets-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
        // buffer, and path_ can be set only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        // With an error code a failed removal is reported rather than thrown; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs the program with its arguments and returns its exit status, or -1 if it did not exit normally.
int run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument list must end in a null pointer. The other pointers lead into the strings of
    // command, which outlive the call.
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit status and gives -1, which neither test expects.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::vector<unsigned char> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DrawnAssets, CommittedFilesAreWhatTheToolDraws) {
    TemporaryDirectory directory;
    ASSERT_EQ(run({KORVANE_DRAW_ASSETS, directory.path().string()}), 0);

    struct Asset {
        const char* name;
        std::span<const unsigned char> embedded;
    };
    const Asset assets[] = {
        {"alien.bmp", assets::alien_bmp()},         {"ship.bmp", assets::ship_bmp()},
        {"ufo5.bmp", assets::ufo5_bmp()},           {"ufo6.bmp", assets::ufo6_bmp()},
        {"explosion.bmp", assets::explosion_bmp()}, {"pointer.ico", assets::pointer_ico()},
    };
    for (const Asset& asset : assets) {
        const std::vector<unsigned char> drawn = read_file(directory.path() / asset.name);
        // The four-iterator form compares lengths as well, so a file cut short is a mismatch too.
        EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), asset.embedded.begin(), asset.embedded.end()))
            << asset.name << " differs from what the tool draws (" << drawn.size() << " bytes drawn, "
            << asset.embedded.size() << " committed); redraw the assets with the korvane_redraw_assets target";
    }
}

TEST(DrawnAssets, ToolWithoutADirectoryFailsWithUsage) { EXPECT_EQ(run({KORVANE_DRAW_ASSETS}), 2); }

}  // namespace
