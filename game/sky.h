#pragma once
// The window `sky` with its game: the game state, the star arrays and every handler and procedure of the game.
// Each subsystem's handlers have a file of their own here: start-up, the tick, the hit rules, the end, the star
// field, and the mouse and key handlers.

#include <cstdint>
#include <functional>

#include "forms/runtime/numerics.h"
#include "game/sky_form.h"

namespace game {

using runtime::Integer;
using runtime::Long;
using runtime::Single;

class Sky : public SkyForm {
public:
    // The game state: 16-bit, all 0 until Load runs.
    Integer hits = 0;
    Integer crashes = 0;
    Integer outcome = 0;
    Integer rowturn = 0;
    Integer sweepright = 0;
    Integer dropstep = 0;
    Integer shipstep = 0;
    Integer substeps = 0;
    Integer bombfalling = 0;
    // Held in 32 bits: its last, unused value passes 32767 on screens 2728 pixels wide and wider.
    Long row2left = 0;

    // The star field: stars 1 to 100; element 0 exists and is never touched.
    runtime::CheckedArray<Single, 0, 100> starx;
    runtime::CheckedArray<Single, 0, 100> stary;
    runtime::CheckedArray<Integer, 0, 100> starspeed;

    // Handlers.
    void Form_Load() override;
    void Timer1_Timer() override;
    void Timer3_Timer() override;
    void Form_MouseMove(Integer Button, Integer Shift, Single X, Single Y) override;
    void Form_MouseDown(Integer Button, Integer Shift, Single X, Single Y) override;
    void Form_KeyDown(Integer KeyCode, Integer Shift) override;

    // Procedures.
    void loadufos();
    void Activate();
    [[noreturn]] void endgame();

    // The hit rules, each at its place in the tick.
    void shot_rules();
    void crash_rule();
    void crash_limit();
    void hit_limit();
    void bomb_rule();

    // What endgame uses of the world outside, replaceable so that a test can watch the end happen in order.
    // The pause counts passes of a busy loop; the sound plays a wave file synchronously, and is given by the
    // program's assembly (the real one is the system's sndPlaySoundA stand-in): none is silence.
    std::function<void(Long passes)> pause = count_passes;
    std::function<Long(const char* path, std::uint32_t flags)> play_sound;

    // The pause: counts from 1 to passes doing nothing, really counted in an optimized build.
    static void count_passes(Long passes);
};

// Whether the corner (x, y) lies in the target's box, all four edges included.
template <typename Target>
bool corner_in_box(Single x, Single y, const Target& target) {
    return target.Left <= x && x <= target.Left + target.Width && target.Top <= y && y <= target.Top + target.Height;
}

}  // namespace game
