// The end of the game: clear the playfield, stop the timers, show the message, pause, play the sound, quit.

#include "game/sky.h"

#include <cstdint>

#include "forms/runtime/errors.h"

namespace game {

namespace {

constexpr const char* k_saved_message = "YOU HAVE SAVED THE EARTH FROM THE BABY EATERS";
constexpr const char* k_failed_message = "YOU HAVE YOU HAVE FAILED EARTH IS DEAD";
constexpr const char* k_saved_sound = "c:\\asound\\yehh.wav";
constexpr const char* k_failed_sound = "c:\\asound\\haga.wav";
constexpr Long k_pause_passes = 18000000;

}  // namespace

void Sky::count_passes(Long passes) {
    // The pause is a busy loop by design, and every pass is counted in an optimized build too: the empty
    // assembly tells the compiler that each pass reads and changes the counter, so the loop can be neither
    // folded nor shortened. The counter stays in a register, as a loop's counter does (kept in memory, as a
    // volatile, each pass would wait on its own store, six times as long on some processors), and is 64 bits
    // wide, so that no count a Long holds makes it overflow.
    for (std::int64_t pass = 1; pass <= passes; ++pass) asm volatile("" : "+r"(pass));
}

void Sky::endgame() {
    player.Visible = false;
    ufobomb.Visible = false;
    bomb.Visible = false;
    explosion.Visible = false;
    ufo5.Visible = false;
    ufo6.Visible = false;
    for (int i = 1; i <= 15; ++i) ufo1(i).Visible = false;

    Timer1.Enabled = false;
    Timer3.Enabled = false;

    const bool saved = outcome == 1;
    Label1.Caption = saved ? k_saved_message : k_failed_message;
    Label1.Visible = true;
    Label1.Left = Left + 3000;
    Label1.Top = Top + 5000;

    // Painted once here, so that the message stands on the screen through the pause and the sound.
    Refresh();

    // No event is handled during the pause or the sound: the window stays as it is until the program ends.
    pause(k_pause_passes);
    if (play_sound) play_sound(saved ? k_saved_sound : k_failed_sound, 0);
    runtime::quit();
}

}  // namespace game
