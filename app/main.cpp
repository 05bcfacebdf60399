// Korvane: opens the real window, creates `sky` and runs its events until the game quits (run_game.h).

#include <memory>

#include "app/run_game.h"

int main() {
    app::run_game([] { return std::make_unique<game::Sky>(); });
}
