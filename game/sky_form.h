#pragma once
// The window `sky` as designed: its settings and its ten controls with their design places, sizes, colours and
// pictures. The game derives from it and supplies the handlers. What each control's name stands for in the game
// (`bomb` is the player's shot, `ufobomb` the mothership's) is told at the top of game/sky.h.

#include "forms/runtime/form.h"

namespace game {

class SkyForm : public runtime::Form {
public:
    SkyForm();

    // The window's design inner size, the restored size; maximized, the window takes the screen's.
    static constexpr runtime::Single k_design_width = 15525;
    static constexpr runtime::Single k_design_height = 12660;
    static constexpr const char* k_caption = "Korvane";

    // The smallest screen, in pixels, on which the game can be played and its end read. Across: in each alien's
    // pitch (the gap, a ninth of the width, and an alien, 61 pixels) the three rows cover 2.5 aliens, so a
    // column clear of all of them needs a gap wider than 1.5 aliens, a width above 9 x 91.5 = 823.5 pixels;
    // the end's message, 200 pixels in, fits there too. Down: the three rows stand four alien heights (59
    // pixels) apart and wrap at the bottom, so the formation spans 12 alien heights, 708 pixels: on a lower
    // screen a wrapped row comes back closer to the last row than the rows are apart (from 649 pixels down) and
    // the rows crowd the ship.
    static constexpr int k_smallest_width = 824;
    static constexpr int k_smallest_height = 708;

    runtime::ControlArray<runtime::PictureBox> ufo1;  // element 0 is the alien template
    runtime::PictureBox player;
    runtime::PictureBox ufo5;
    runtime::PictureBox ufo6;
    runtime::PictureBox explosion;
    runtime::Shape bomb;     // the player's shot
    runtime::Shape ufobomb;  // the mothership's bomb
    runtime::Label Label1;   // the end-of-game message
    runtime::Timer Timer1;   // the game tick
    runtime::Timer Timer3;   // the star field

    virtual void Timer1_Timer() {}
    virtual void Timer3_Timer() {}
};

}  // namespace game
