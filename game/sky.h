#pragma once
// The window `sky` with its game: the game state, the star arrays and every handler and procedure of the game.
// Each subsystem's handlers have a file of their own here: start-up, the tick, the hit rules, the end, the star
// field, and the mouse and key handlers.
//
// What the names stand for. The game keeps the names its window was designed with, and several of them say
// little, or the wrong thing, about what they are in the game:
//
//   sky            the window, fullscreen; everything below is a member of it. Places and sizes are in twips,
//                  15 to a pixel, as single-precision floats (Single); Integer is 16-bit, Long 32-bit.
//   player         the player's ship, steered by the mouse; its top edge stays 2500 twips above the bottom.
//   bomb           the player's shot: a thin green rectangle that a click puts at the ship and that rises. It is
//                  not a bomb, and no part of the game drops it.
//   ufobomb        the mothership's bomb: a teal oval, released when a shown mothership passes over the ship.
//   ufo1           the aliens: a control array whose element 0 is the template, shown above the top edge, out of
//                  sight, and never moved or hit; elements 1 to 15, copies of it, are the formation's three rows
//                  (1 to 5, 6 to 10, 11 to 15).
//   ufo5, ufo6     the two motherships: ufo5 crosses leftwards, ufo6 (its mirror image) rightwards, in turn. There
//                  are no ufo2 to ufo4, and no Timer2: the numbers are the design's, not a count.
//   explosion      the burst shown where the shot hit; the next star frame hides it.
//   Label1         the end-of-game message, hidden until the end.
//   Timer1         the game tick (Timer1_Timer, tick.cpp): each event runs `substeps` (45) sub-steps, each of
//                  which moves a row of aliens, the mothership on its way, the shot and the bomb, and tests hits.
//   Timer3         the star field's frame (Timer3_Timer, starfield.cpp), enabled only once the stars are seeded.
//   Form_Load      the start-up (startup.cpp); loadufos makes and places the formation's fifteen aliens.
//   Activate       seeds the star field; called by Form_Load, and bound to no event, the window's activation
//                  included.
//   endgame        clears the screen, shows the message, pauses, plays the outcome's sound and quits; never
//                  returns (endgame.cpp).
//
// The game state below: `hits` counts enemies the shot destroyed (17 save the earth), `crashes` aliens that ran
// into the ship (3 lose it), `outcome` is 1 for a game won and 2 for a game lost, set just before endgame;
// `rowturn` is the formation row (1 to 3) that moves in the next sub-step; `sweepright` is 0 while ufo5 is the
// mothership on its way and 1 while ufo6 is; `dropstep` is a row's descent per move and `shipstep` the
// mothership's step per sub-step, in twips; `bombfalling` is 1 while ufobomb falls; `row2left` is the running
// left edge of the second row while loadufos places it. The stars are starx, stary and starspeed (their fall per
// frame, in twips).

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
