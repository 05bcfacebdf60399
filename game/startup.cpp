// The start-up: the game state's start values, the ship and the template in place, the formation built.

#include "game/sky.h"

namespace game {

using runtime::CInt;
using runtime::CLng;

void Sky::Form_Load() {
    hits = 0;
    crashes = 0;
    substeps = 45;
    bombfalling = 0;
    ufo1(0).Top = Top - ufo1(0).Height;
    // The template is shown but lies above the top edge for good; nothing moves, hides or tests it.
    ufo1(0).Visible = true;
    ufobomb.Top = ufo5.Top;
    dropstep = 35;
    shipstep = 25;
    sweepright = 0;
    player.Top = Height - 2500;
    bomb.Top = player.Top;
    rowturn = 1;
    loadufos();
    Activate();
    Timer3.Enabled = true;
}

void Sky::loadufos() {
    const double X = Width;
    const Single gap = static_cast<Single>(X / 9);
    row2left = CLng(static_cast<Single>(gap + ufo1(0).Width));
    Single row3left = gap - ufo1(0).Width / 2;
    Single row1left = gap;

    for (int i = 1; i <= 15; ++i) ufo1.Load(i);

    for (int i = 1; i <= 5; ++i) {
        ufo1(i).Left = row1left;
        ufo1(i).Top = Top - ufo1(0).Height;
        ufo1(i).Visible = true;
        row1left = static_cast<Single>(row1left + static_cast<Single>(gap + ufo1(0).Width));
    }
    for (int i = 6; i <= 10; ++i) {
        ufo1(i).Left = static_cast<Single>(row2left);
        ufo1(i).Top = static_cast<Single>(static_cast<double>(Top) - 5.0 * ufo1(0).Height);
        ufo1(i).Visible = true;
        // The running edge stays a whole number: each step adds the pitch rounded half to even.
        row2left = CLng(static_cast<Single>(row2left) + static_cast<Single>(gap + ufo1(0).Width));
    }
    for (int i = 11; i <= 15; ++i) {
        ufo1(i).Left = row3left;
        ufo1(i).Top = static_cast<Single>(static_cast<double>(Top) - 9.0 * ufo1(0).Height);
        ufo1(i).Visible = true;
        row3left = static_cast<Single>(row3left + static_cast<Single>(gap + ufo1(0).Width));
    }
}

}  // namespace game
