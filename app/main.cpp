// Korvane: opens the real window, creates `sky` and runs its events until the game quits.

#include <iostream>

#include "game/sky.h"
#include "playfield/pictures.h"
#include "playfield/runtime/event_loop.h"
#include "playfield/screen/sdl_screen.h"
#include "playfield/text/fontconfig_typeface.h"

int main() {
    std::string error;
    auto screen = screen::open_sdl_screen({playfield::SkyForm::k_caption, &playfield::pointer_image_32()}, error);
    if (!screen) {
        std::cerr << "korvane: " << error << std::endl;
        return 1;
    }
    text::FontconfigTypeface typeface;
    game::Sky sky;
    return runtime::run(sky, *screen, typeface, std::cerr);
}
