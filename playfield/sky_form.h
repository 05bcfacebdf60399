#pragma once
// The window `sky` as designed: its settings and its ten controls with their design places, sizes, colours and
// pictures. The game derives from it and supplies the handlers.

#include "playfield/runtime/form.h"

namespace playfield {

class SkyForm : public runtime::Form {
public:
    SkyForm();

    // The window's design inner size, the restored size; maximized, the window takes the screen's.
    static constexpr runtime::Single k_design_width = 15525;
    static constexpr runtime::Single k_design_height = 12660;
    static constexpr const char* k_caption = "Korvane";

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

}  // namespace playfield
