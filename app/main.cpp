// Korvane: answers --help and --version (command_line.h), or opens the real window, creates `sky` and runs its
// events until the game quits (run_game.h).

#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/run_game.h"

int main(int argc, char* argv[]) {
    if (const auto answer = app::answer_command_line(argc, argv)) return app::print_answer(*answer, stdout, stderr);
    app::run_game([] { return std::make_unique<game::Sky>(); });
}
