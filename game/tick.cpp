// The game tick: one Timer1 event runs `substeps` sub-steps and then the bomb rule and the bomb reset.

#include "game/sky.h"

namespace game {

using runtime::CLng;

namespace {

// A formation row's elements: row 1 is ufo1(1) to ufo1(5), row 2 ufo1(6) to (10), row 3 ufo1(11) to (15).
constexpr int first_of_row(int row) { return 5 * (row - 1) + 1; }

}  // namespace

void Sky::Timer1_Timer() {
    const Integer last_substep = substeps;  // the end value is taken once
    for (Integer substep = 1; substep <= last_substep; ++substep) {
        // 1. One formation row moves; rowturn is advanced before it does.
        int row;
        if (rowturn == 1) {
            rowturn = 2;
            row = 1;
        } else if (rowturn == 2) {
            rowturn = 3;
            row = 2;
        } else {
            rowturn = 1;
            row = 3;
        }
        // Hidden elements move too: a destroyed alien keeps falling and wrapping, unseen.
        for (int i = first_of_row(row); i < first_of_row(row) + 5; ++i) {
            if (ufo1(i).Top >= Height) ufo1(i).Top = Top - ufo1(0).Height;
            ufo1(i).Top = ufo1(i).Top + dropstep;
        }

        // 2. ufo5 leaves past the left edge; ufo6 enters from the left.
        if (ufo5.Left <= Left - ufo5.Width) {
            ufo5.Visible = false;
            ufo5.Left = Width + Left;
            sweepright = 1;
            ufo6.Visible = true;
            ufo6.Left = Left - ufo6.Width;
        }
        // 3. ufo6 leaves past the right edge. It steps back by its own width, so it waits hidden just inside the
        // right edge until step 2 places it again; ufo5 starts from where step 2 put it.
        if (ufo6.Left >= Width) {
            ufo6.Visible = false;
            ufo6.Left = ufo6.Left - ufo6.Width;
            sweepright = 0;
            ufo5.Visible = true;
        }

        // 4. The active mothership moves, shown or hidden.
        if (sweepright != 0) ufo6.Left = ufo6.Left + shipstep;
        else ufo5.Left = ufo5.Left - shipstep;

        // 5. The hidden shot keeps rising; only the next click puts it back at the ship.
        bomb.Top = bomb.Top - 50;

        // 6. and 7.
        shot_rules();
        crash_rule();

        // 8. and 9. A visible mothership over the ship's span (both ends included) releases the bomb, and keeps
        // setting its Left while it stays there, falling or not.
        if (ufo5.Visible && player.Left <= ufo5.Left && ufo5.Left <= player.Left + player.Width) {
            bombfalling = 1;
            ufobomb.Left = ufo5.Left + static_cast<Single>(CLng(ufo5.Width) / 2);
        }
        if (ufo6.Visible && player.Left <= ufo6.Left && ufo6.Left <= player.Left + player.Width) {
            bombfalling = 1;
            ufobomb.Left = ufo6.Left + static_cast<Single>(CLng(ufo6.Width) / 2);
        }

        // 10. The bomb falls.
        if (bombfalling == 1) {
            ufobomb.Visible = true;
            ufobomb.Top = ufobomb.Top + 60;
        }

        // 11. and 12. The crash limit comes first, so reaching both in one sub-step loses.
        crash_limit();
        hit_limit();
    }

    // 13. The bomb rule runs before the reset, so a bomb that fell past the bottom this event still counts.
    bomb_rule();

    // 14. A bomb at or past the bottom goes back to the motherships' height, hidden.
    if (ufobomb.Top + ufobomb.Height >= Height) {
        ufobomb.Top = ufo5.Top;
        bombfalling = 0;
        ufobomb.Visible = false;
    }
}

}  // namespace game
