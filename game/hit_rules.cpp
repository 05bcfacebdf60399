// The hit rules: what the shot destroys, when an alien runs into the ship, when the bomb hits it, and the limits
// that end the game.

#include "game/sky.h"

namespace game {

namespace {

// Every hit moves the explosion onto the destroyed sprite and shows it; with several hits in one sub-step it
// ends on the last.
template <typename Target>
void explode_at(runtime::PictureBox& explosion, const Target& target) {
    explosion.Left = target.Left;
    explosion.Top = target.Top;
    explosion.Visible = true;
}

}  // namespace

void Sky::shot_rules() {
    // Visibility is read once: a shot hidden by the first hit still counts for the later targets of this step.
    if (!bomb.Visible) return;

    // The motherships' visibility is not tested: a hidden mothership is hit as well.
    if (corner_in_box(bomb.Left, bomb.Top, ufo5)) {
        explode_at(explosion, ufo5);
        ufo5.Visible = false;
        bomb.Visible = false;
        hits = runtime::CInt(hits + 1);
    }
    if (corner_in_box(bomb.Left, bomb.Top, ufo6)) {
        explode_at(explosion, ufo6);
        ufo6.Visible = false;
        bomb.Visible = false;
        hits = runtime::CInt(hits + 1);
    }
    for (int i = 1; i <= 15; ++i) {
        if (corner_in_box(bomb.Left, bomb.Top, ufo1(i)) && ufo1(i).Visible) {
            explode_at(explosion, ufo1(i));
            ufo1(i).Visible = false;
            bomb.Visible = false;
            hits = runtime::CInt(hits + 1);
        }
    }
}

void Sky::crash_rule() {
    // Only the ship's top-left corner counts; an alien that overlaps the ship elsewhere passes by.
    for (int i = 1; i <= 15; ++i) {
        if (corner_in_box(player.Left, player.Top, ufo1(i)) && ufo1(i).Visible && player.Visible) {
            explode_at(explosion, ufo1(i));
            ufo1(i).Visible = false;
            crashes = runtime::CInt(crashes + 1);
        }
    }
}

void Sky::crash_limit() {
    if (crashes > 2) {
        player.Visible = false;
        outcome = 2;
        endgame();
    }
}

void Sky::hit_limit() {
    if (hits > 16) {
        outcome = 1;
        endgame();
    }
}

void Sky::bomb_rule() {
    // No bottom edge: a bomb at or below the ship's top within its span hits however far down it has fallen.
    const Single x = ufobomb.Left, y = ufobomb.Top;
    if (player.Left <= x && x <= player.Left + player.Width && y >= player.Top) {
        outcome = 2;
        player.Visible = false;
        ufobomb.Visible = false;
        endgame();
    }
}

}  // namespace game
