#pragma once
// Read ahead of app/main.cpp's own text in the test build korvane_subscript_fault, and nowhere else: the `sky`
// that main() creates becomes one whose tick, at its third event, reads ufo1(16), an element that was never
// loaded. That raises the runtime error "Subscript out of range" (9) in the running game, in a handler called
// by the event loop, which is what the tests of the error report need; the game's own binary has no such path.
//
// main() names its window game::Sky; the macro below renames that one use (game/sky.h is already read here,
// and its #pragma once keeps main.cpp from reading it again under the macro). Should main() ever stop naming
// game::Sky, this build still builds but no longer fails, and the tests that expect the report say so.

#include "game/sky.h"

namespace game {

class SubscriptFaultSky : public Sky {
public:
    void Timer1_Timer() override {
        if (++ticks_ == k_fault_tick) {
            const Single left = ufo1(16).Left;
            (void)left;
        }
        Sky::Timer1_Timer();
    }

private:
    // Late enough that the game has run and painted, early enough that it cannot have ended by itself.
    static constexpr int k_fault_tick = 3;
    int ticks_ = 0;
};

}  // namespace game

#define Sky SubscriptFaultSky
