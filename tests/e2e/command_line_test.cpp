// The game's binary asked for its help, its version or with a wrong argument. It runs with no display: had it
// tried to open its window it would end with status 1 and "cannot open the display", so each answer below also
// shows that no game was started.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// What remains of a run once the process has ended. The texts are held by value, so a test can
// read them after the run's folder object is gone.
struct Finished {
    e2e::ExitStatus status;
    std::string out;
    std::string err;
};

// Runs the game to its end with the given arguments and throws if it is still running after 20 s,
// so a test only ever judges the complete output of an ended process.
Finished run_binary(const std::vector<std::string>& arguments) {
    e2e::TempDir dir;
    e2e::Environment environment;
    // SDL_VIDEODRIVER goes as well: a driver forced there, such as dummy, would let SDL start with
    // no display at all.
    environment.unset("DISPLAY").unset("WAYLAND_DISPLAY").unset("SDL_VIDEODRIVER");
    std::vector<std::string> argv{e2e::game_binary().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Declared after dir, so it is destroyed before the folder it works in.
    e2e::Game game(argv, environment, dir.path());
    const auto status = game.wait_for_exit(20s);
    if (!status) throw std::runtime_error("still running after 20 s");
    return {*status, game.stdout_text(), game.stderr_text()};
}

TEST(CommandLineOfTheBinary, HelpPrintsTheUsageAndEndsWithStatusZero) {
    for (const char* option : {"--help", "-h"}) {
        const Finished help = run_binary({option});
        EXPECT_TRUE(help.status.exited && help.status.code == 0) << option << ": " << help.status.describe() << "\n"
                                                                 << help.err;
        // A search backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(help.out.rfind("Usage: korvane", 0), 0u) << option << ": " << help.out;
        EXPECT_NE(help.out.find("F1"), std::string::npos) << option << ": " << help.out;
        EXPECT_TRUE(help.out.ends_with("\nMore in the manual page: man 6 korvane\n")) << option << ": " << help.out;
        EXPECT_EQ(help.err, "") << option;
    }
}

TEST(CommandLineOfTheBinary, VersionPrintsOneLineAndEndsWithStatusZero) {
    const Finished version = run_binary({"--version"});
    EXPECT_TRUE(version.status.exited && version.status.code == 0) << version.status.describe();
    // The literals are joined at compile time, so KORVANE_VERSION has to be a string literal.
    EXPECT_EQ(version.out, "korvane " KORVANE_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineOfTheBinary, WrongArgumentEndsWithStatusTwoAndOneLineOnStandardError) {
    const Finished wrong = run_binary({"--fullscreen"});
    EXPECT_TRUE(wrong.status.exited && wrong.status.code == 2) << wrong.status.describe();
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "korvane: unknown option '--fullscreen'\nTry 'korvane --help'.\n");
}

TEST(CommandLineOfTheBinary, HelpIntoAFullDiskEndsWithStatusOne) {
    e2e::TempDir dir;
    // Opening /dev/full succeeds and each write to it fails with ENOSPC, as on a full disk.
    // Standard error goes to a file of its own, where the message can still be read.
    e2e::Process process({e2e::game_binary().string(), "--help"}, e2e::Environment{}, "/dev/full", dir.path() / "err");
    const auto status = process.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running after 20 s";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    std::ifstream err(dir.path() / "err");
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line, "korvane: cannot write to standard output");
}

}  // namespace
