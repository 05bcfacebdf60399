#pragma once
// Everything main() puts together: the real window, the label's fonts and a game, run until the game quits.
// The game's own main() gives it `sky`; a test build gives it a sky of its own.

#include <functional>
#include <memory>

#include "game/sky.h"

namespace app {

// Makes the window `sky` once the screen is open.
using SkyMaker = std::function<std::unique_ptr<game::Sky>()>;

// Opens the SDL screen, makes the sky, runs its events until it quits, and ends the process with its status: 0
// when the game ended, 1 with one line on standard error when there is no display or memory ran out. Never
// returns.
[[noreturn]] void run_game(const SkyMaker& make_sky);

}  // namespace app
