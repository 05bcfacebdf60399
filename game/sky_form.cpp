/*
 * Sets up the window before any handler runs: sizes and colours first, then each control's design
 * values, then the timers, and last the registration of the controls with the form. Positions here
 * are partly provisional, since Form_Load moves the template, the ship, the shot and the bomb. The
 * timers reach the game through virtual handlers that the derived class overrides.
 */
#include "game/sky_form.h"

#include "game/pictures.h"

namespace game {

using runtime::BorderStyle;
using runtime::PictureBox;
using runtime::RGB;
namespace system_colours = runtime::system_colours;

namespace {

// A picture sprite with AutoSize takes its picture's size.
void fit_to_picture(PictureBox& sprite) {
    // At 15 twips a pixel, a 70 x 47 picture gives a sprite of 1050 x 705.
    sprite.Width = static_cast<runtime::Single>(sprite.picture->width * runtime::k_twips_per_pixel);
    sprite.Height = static_cast<runtime::Single>(sprite.picture->height * runtime::k_twips_per_pixel);
}

void design_sprite(PictureBox& sprite, runtime::Single left, runtime::Single top, const runtime::Picture& picture,
                   bool visible, runtime::Colour back_colour = system_colours::window_text) {
    sprite.Left = left;
    sprite.Top = top;
    // Only the address is kept, so the picture must outlive the sprite. It has to be set before
    // fit_to_picture, which reads the size through it.
    sprite.picture = &picture;
    sprite.AutoSize = true;
    sprite.border = BorderStyle::None;
    sprite.BackColor = back_colour;
    sprite.ForeColor = system_colours::window_text;
    sprite.Visible = visible;
    fit_to_picture(sprite);
}

}  // namespace

SkyForm::SkyForm() {
    Width = k_design_width;
    Height = k_design_height;
    ScaleWidth = Width;
    ScaleHeight = Height;
    BackColor = system_colours::window_text;
    ForeColor = system_colours::window_frame;
    DrawWidth = 1;

    // The template's box is fixed and narrower than its picture: the picture is clipped at the inside's right edge.
    PictureBox& alien = ufo1.create_first();
    alien.Left = 4200;
    alien.Top = 5160;
    // 61 x 59 pixels, against the picture's 70 x 55. loadufos takes the column pitch and the row
    // spacing from this box, and k_smallest_width and k_smallest_height are worked out from it, so
    // a new size here changes all of them.
    alien.Width = 915;
    alien.Height = 885;
    alien.Visible = false;
    alien.picture = &alien_picture();
    alien.AutoSize = false;
    alien.border = BorderStyle::FixedSingle;
    alien.BackColor = system_colours::window_text;
    alien.ForeColor = system_colours::window_text;

    design_sprite(player, 6960, 5160, ship_picture(), true);
    // Both motherships need the same Top, because the tick puts ufobomb back at ufo5's height
    // whichever of them releases it.
    design_sprite(ufo5, 1200, 2760, mothership_left_picture(), false, system_colours::menu);
    design_sprite(ufo6, 3600, 2760, mothership_right_picture(), false);
    design_sprite(explosion, 6600, 3120, explosion_picture(), false);

    bomb.Left = 9480;
    bomb.Top = 5520;
    bomb.Width = 15;
    bomb.Height = 255;
    bomb.Visible = false;
    bomb.kind = runtime::ShapeKind::Rectangle;
    // This green is in the star field's k_protected list, so a star's erase leaves the shot's
    // pixels alone.
    bomb.BorderColor = RGB(0, 255, 0);
    bomb.FillColor = RGB(0, 255, 0);
    bomb.filled = true;
    bomb.opaque_back = false;
    bomb.BackColor = RGB(0, 0, 0);

    ufobomb.Left = 9240;
    ufobomb.Top = 3120;
    ufobomb.Width = 135;
    ufobomb.Height = 495;
    ufobomb.Visible = false;
    ufobomb.kind = runtime::ShapeKind::Oval;
    ufobomb.BorderColor = system_colours::window_text;
    ufobomb.FillColor = RGB(0, 192, 192);
    ufobomb.filled = true;
    ufobomb.opaque_back = true;
    ufobomb.BackColor = system_colours::window_text;

    Label1.Caption = "";
    Label1.Left = 3015;
    Label1.Top = 600;
    Label1.Width = 210;
    Label1.Height = 555;
    Label1.Visible = false;
    Label1.AutoSize = true;
    Label1.alignment = runtime::Alignment::Center;
    Label1.border = BorderStyle::FixedSingle;
    Label1.opaque_back = true;
    Label1.BackColor = RGB(0, 255, 0);
    Label1.ForeColor = RGB(255, 0, 255);
    Label1.font = {"Comic Sans MS", 18, true, true};

    Timer1.Interval = 1;
    Timer1.Enabled = true;
    // The call is resolved when the timer fires, so it reaches the derived handler although the
    // derived part is not yet built here. The captured pointer requires the window to stay at its
    // address.
    Timer1.on_timer = [this] { Timer1_Timer(); };
    Timer3.Interval = 1;
    Timer3.Enabled = false;
    Timer3.on_timer = [this] { Timer3_Timer(); };

    // Stacking, bottom to top: the aliens in index order, the motherships, the ship, the explosion.
    add_picture_array(ufo1);
    add_picture(ufo5);
    add_picture(ufo6);
    add_picture(player);
    add_picture(explosion);
    add_painted(bomb);
    add_painted(ufobomb);
    add_painted(Label1);
    add_timer(Timer1);
    add_timer(Timer3);
}

}  // namespace game
