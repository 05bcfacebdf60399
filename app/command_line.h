#pragma once
// The command line. With no argument the program plays; `-h` or `--help`, and `--version`, answer and end it
// without opening a window; anything else is refused with one line and a pointer to --help, status 2.

#include <cstdio>
#include <optional>
#include <string>

namespace app {

// What the program prints instead of playing, and the status it ends with.
struct CommandLineAnswer {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Nothing when the arguments ask for the game; otherwise the answer. argv[0] is the program's name.
std::optional<CommandLineAnswer> answer_command_line(int argc, const char* const argv[]);

// Writes the answer and returns the status to end with: 1 when it could not be written whole (a full disk, a
// closed terminal), so that `korvane --help > file` never fails silently.
int print_answer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err);

}  // namespace app
