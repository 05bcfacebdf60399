// The player's controls: the ship follows the pointer sideways, any click fires, F1 quits.

#include "game/sky.h"

#include "forms/runtime/errors.h"

namespace game {

namespace {
constexpr Integer k_quit_key = 112;  // F1
}

void Sky::Form_MouseMove(Integer /*Button*/, Integer /*Shift*/, Single X, Single /*Y*/) {
    // No clamping: at the edges half of the ship lies beyond the window.
    player.Left = static_cast<Single>(X - static_cast<double>(player.Width) / 2);
}

void Sky::Form_MouseDown(Integer /*Button*/, Integer /*Shift*/, Single X, Single /*Y*/) {
    // Every button and every shift state fires; a click while the shot is rising starts it again at the ship.
    bomb.Left = X;
    bomb.Top = player.Top + 250;
    bomb.Visible = true;
}

void Sky::Form_KeyDown(Integer KeyCode, Integer /*Shift*/) {
    if (KeyCode == k_quit_key) runtime::quit();
}

}  // namespace game
