// The real screen, the real fonts and the game, and the one way out of the process.
//
// Reports go to standard error by stdio: no C++ stream is made, so the C++ library never builds its locale.

#include "app/run_game.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "app/sound_folders.h"
#include "forms/platform/busy_count.h"
#include "forms/runtime/event_loop.h"
#include "forms/screen/sdl/sdl_screen.h"
#include "forms/sound/sound.h"
#include "forms/text/freetype_typeface.h"
#include "game/pictures.h"

namespace app {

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

int play(const SkyMaker& make_sky) {
    std::string error;
    using game::SkyForm;
    const screen::Size smallest{SkyForm::k_smallest_width, SkyForm::k_smallest_height};
    // KORVANE_NO_MESSAGE_BOX, which the end-to-end tests set, leaves every report on standard error alone.
    const bool message_boxes = !std::getenv("KORVANE_NO_MESSAGE_BOX");
    auto screen = screen::open_sdl_screen(
        {SkyForm::k_caption, &game::pointer_image_32(), nullptr, smallest, message_boxes}, error);
    if (!screen) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        if (message_boxes) screen::report_unopened_screen(game::SkyForm::k_caption, "Korvane: " + error);
        return 1;
    }
    text::FreetypeTypeface typeface;
    const std::unique_ptr<game::Sky> sky = make_sky();
    // The real sound, unless the maker gave the sky a sound of its own: a wave file that the drive lacks is looked
    // for in the platform's folders, read from the environment once, now.
    if (!sky->play_sound) {
        sky->play_sound = [folders = sound_folders()](const char* path, std::uint32_t flags) {
            return runtime::Long{sound::play_sound(path, flags, folders)};
        };
    }
    // The end's pause counts every pass, with the platform's turn between slices of the count where it needs one.
    if (sky->pause) {
        sky->pause = [count = std::move(sky->pause)](runtime::Long passes) {
            platform::count_in_slices(passes, count);
        };
    }
    const int status = runtime::run(*sky, *screen, typeface);
    if (sound::audio_left_behind()) end(status);  // before the screen's SDL_Quit
    // The process ends next, and the window with its connection to the display. Destroyed by SDL, a window that
    // covers the monitor is first taken out of fullscreen, and SDL then waits up to 100 ms for a window manager
    // to answer (4 ms of CPU in its round trips where none does). Kept where a leak check still sees it.
    [[maybe_unused]] static screen::Screen* goes_with_the_process = nullptr;
    goes_with_the_process = screen.release();
    return status;
}

}  // namespace

void run_game(const SkyMaker& make_sky) {
    // A failure where no handler of ours can catch it (a noexcept function of a library, a thread) still ends
    // with one line and status 1 rather than the C++ library's silent abort.
    std::set_terminate([] {
        const char* line = "korvane: ended by a failure inside a library";
        std::string report;
        if (std::current_exception()) {
            try {
                report = runtime::failure_report(std::current_exception());
                line = report.c_str();
            } catch (...) {
                line = runtime::k_out_of_memory_report;  // the report itself could not be made
            }
        }
        std::fprintf(stderr, "%s\n", line);
        std::fflush(stderr);
        std::_Exit(1);
    });
    try {
        end(play(make_sky));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", runtime::k_out_of_memory_report);
        end(1);
    } catch (...) {
        const std::string report = runtime::failure_report(std::current_exception());
        std::fprintf(stderr, "%s\n", report.c_str());
        end(1);
    }
}

}  // namespace app
