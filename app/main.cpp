// Korvane: answers --help and --version (app/command_line.h), or opens the real window, creates `sky` and runs its
// events until the game quits.
//
// Reports go to standard error by stdio: no C++ stream is made, so the C++ library never builds its locale.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "app/command_line.h"
#include "game/sky.h"
#include "playfield/pictures/pictures.h"
#include "playfield/runtime/event_loop.h"
#include "playfield/screen/sdl/sdl_screen.h"
#include "playfield/sound/sound.h"
#include "playfield/text/ttf_typeface.h"

namespace {

[[noreturn]] void end(int status) {
    // Our own streams only: a sound device's file, which a stuck audio thread is writing, stays locked for ever.
    std::fflush(stdout);
    std::fflush(stderr);
    // A sound device that would not close holds SDL's audio thread: exit's destructors and SDL_Quit would wait
    // for it for ever.
    if (sound::audio_left_behind()) std::_Exit(status);
    std::exit(status);
}

int play() {
    std::string error;
    auto screen = screen::open_sdl_screen({playfield::SkyForm::k_caption, &playfield::pointer_image_32()}, error);
    if (!screen) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        return 1;
    }
    text::TtfTypeface typeface;
    game::Sky sky;
    const int status = runtime::run(sky, *screen, typeface);
    if (sound::audio_left_behind()) end(status);  // before the screen's SDL_Quit
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto answer = app::answer_command_line(argc, argv)) return app::print_answer(*answer, stdout, stderr);
    // Out of memory where no handler of ours can catch it (a destructor, a noexcept function) still ends with one
    // line rather than the C++ library's abort.
    std::set_terminate([] {
        try {
            if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "%s\n", runtime::k_out_of_memory_report);
            std::fflush(stderr);
            std::_Exit(1);
        } catch (...) {
        }
        std::abort();
    });
    try {
        end(play());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", runtime::k_out_of_memory_report);
        end(1);
    }
}
