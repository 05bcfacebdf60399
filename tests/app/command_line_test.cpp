// The command line: what each kind of argument list answers, and how the answer is written.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::optional<app::CommandLineAnswer> answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "korvane");
    return app::answer_command_line(static_cast<int>(arguments.size()), arguments.data());
}

std::string help_text() { return answer({"--help"}).value().out; }

TEST(CommandLine, NoArgumentPlaysTheGame) { EXPECT_FALSE(answer({}).has_value()); }

TEST(CommandLine, HelpSaysWhatTheGameIsAndHowToPlay) {
    const auto help = answer({"--help"});
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->status, 0);
    EXPECT_EQ(help->err, "");
    EXPECT_EQ(help->out.rfind("Usage: korvane [-h | --help | --version]\n", 0), 0u) << help->out;
    for (const char* part :
         {"arcade shooter", "fills the screen", "mouse", "shot", "F1", "quit", "chime", "-h, --help", "--version"}) {
        EXPECT_NE(help->out.find(part), std::string::npos) << "the help does not mention " << part;
    }
    // Where the wave files are looked for, in the platform's own terms.
#if defined(_WIN32)
    const std::vector<const char*> places = {"c:\\asound\\yehh.wav", "c:\\asound\\haga.wav"};
    EXPECT_EQ(help->out.find("/asound"), std::string::npos) << "the help names a Linux path on Windows";
#elif defined(__EMSCRIPTEN__)
    const std::vector<const char*> places = {"/asound/yehh.wav", "/asound/haga.wav"};
#else
    const std::vector<const char*> places = {
        "yehh.wav",       "haga.wav",   "/asound/", "~/.local/share/korvane/", "$XDG_DATA_HOME/korvane/",
        "$XDG_DATA_DIRS", "/usr/share/"};
#endif
    for (const char* place : places) {
        EXPECT_NE(help->out.find(place), std::string::npos) << "the help does not name " << place << "\n" << help->out;
    }
    // Its last paragraph says where to read more: the documentation that comes with the game here. The page has
    // none, so its help ends with the options.
#if defined(_WIN32)
    const std::string last = "\n\nMore in README.txt beside korvane.exe.\n";
#elif defined(__EMSCRIPTEN__)
    const std::string last = "\n      --version  print the version and exit\n";
#else
    const std::string last = "\n\nMore in the manual page: man 6 korvane\n";
#endif
    EXPECT_TRUE(help->out.ends_with(last)) << help->out;
    // It reads on an 80-column terminal.
    std::size_t start = 0;
    for (std::size_t end; (end = help->out.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 80u) << help->out.substr(start, end - start);
    }
}

TEST(CommandLine, ShortHelpIsTheHelp) {
    const auto help = answer({"-h"});
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->status, 0);
    EXPECT_EQ(help->out, help_text());
    EXPECT_EQ(help->err, "");
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    const auto version = answer({"--version"});
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->status, 0);
    EXPECT_EQ(version->out, "korvane " KORVANE_VERSION "\n");
    EXPECT_EQ(version->err, "");
}

struct RefusedCase {
    std::vector<const char*> arguments;
    const char* line;
};

TEST(CommandLine, AnythingElseIsRefusedWithOneLineAndWhereToFindTheHelp) {
    const std::vector<RefusedCase> cases = {
        {{"--foo"}, "korvane: unknown option '--foo'"},
        {{"-H"}, "korvane: unknown option '-H'"},
        {{"-help"}, "korvane: unknown option '-help'"},
        {{"-hv"}, "korvane: unknown option '-hv'"},
        {{"-v"}, "korvane: unknown option '-v'"},
        {{"--HELP"}, "korvane: unknown option '--HELP'"},
        {{"--help=all"}, "korvane: unknown option '--help=all'"},
        {{"--"}, "korvane: unknown option '--'"},
        {{"help"}, "korvane: unexpected argument 'help'"},
        {{""}, "korvane: unexpected argument ''"},
        {{"--help", "--version"}, "korvane: unexpected argument '--version'"},
        {{"-h", "-h"}, "korvane: unexpected argument '-h'"},
        {{"--version", "x"}, "korvane: unexpected argument 'x'"},
        {{"fast", "--help"}, "korvane: unexpected argument 'fast'"},
        // Whatever an argument holds, the reason stays one line and sends the terminal nothing to obey.
        {{"two\nlines"}, "korvane: unexpected argument 'two\\x0alines'"},
        {{"\x1b[2J\x7f"}, "korvane: unexpected argument '\\x1b[2J\\x7f'"},
        {{"caf\xc3\xa9"}, "korvane: unexpected argument 'caf\xc3\xa9'"},
    };
    for (const auto& c : cases) {
        const auto refused = answer(c.arguments);
        ASSERT_TRUE(refused.has_value()) << c.line;
        EXPECT_EQ(refused->status, 2) << c.line;
        EXPECT_EQ(refused->out, "") << c.line;
        EXPECT_EQ(refused->err, std::string(c.line) + "\nTry 'korvane --help'.\n");
    }
}

// The text a file received, read back from its start.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(CommandLine, AnswerGoesToItsStreamsWithItsStatus) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(app::print_answer({2, "to out\n", "to err\n"}, out, err), 2);
    EXPECT_EQ(contents(out), "to out\n");
    EXPECT_EQ(contents(err), "to err\n");
    std::fclose(out);
    std::fclose(err);
}

// A stream that every write fails on: a full device where there is one; Windows has none, and its null device
// opened only for reading refuses writes the same way.
std::FILE* unwritable_stream() {
#ifdef _WIN32
    return std::fopen("NUL", "r");
#else
    return std::fopen("/dev/full", "w");
#endif
}

TEST(CommandLine, HelpThatCannotBeWrittenEndsWithStatusOne) {
    std::FILE* full = unwritable_stream();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(full && err);
    EXPECT_EQ(app::print_answer(answer({"--help"}).value(), full, err), 1);
    EXPECT_EQ(contents(err), "korvane: cannot write to standard output\n");
    std::fclose(full);
    std::fclose(err);
}

}  // namespace
