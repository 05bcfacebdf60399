// Korvane: answers --help and --version (app/command_line.h), or opens the real window, creates `sky` and runs its
// events until the game quits.
//
// Reports go to standard error by stdio: no C++ stream is made, so the C++ library never builds its locale.

#include <cstdio>

#include "app/command_line.h"
#include "game/sky.h"
#include "playfield/pictures.h"
#include "playfield/runtime/event_loop.h"
#include "playfield/screen/sdl_screen.h"
#include "playfield/text/fontconfig_typeface.h"

int main(int argc, char* argv[]) {
    if (const auto answer = app::answer_command_line(argc, argv)) return app::print_answer(*answer, stdout, stderr);

    std::string error;
    auto screen = screen::open_sdl_screen({playfield::SkyForm::k_caption, &playfield::pointer_image_32()}, error);
    if (!screen) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        return 1;
    }
    text::FontconfigTypeface typeface;
    game::Sky sky;
    return runtime::run(sky, *screen, typeface);
}
