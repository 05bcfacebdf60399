// The test build korvane_subscript_fault: the game's own assembly (app/run_game.h) with a `sky` whose tick, at its
// third event, reads ufo1(16), an element that was never loaded. That raises the runtime error "Subscript out of
// range" (9) in the running game, in a handler called by the event loop, which is what the tests of the error
// report need; the game's own binary has no such path.

#include <memory>

#include "app/run_game.h"

namespace {

class SubscriptFaultSky : public game::Sky {
public:
    void Timer1_Timer() override {
        if (++ticks_ == k_fault_tick) {
            const auto left = ufo1(16).Left;
            (void)left;
        }
        Sky::Timer1_Timer();
    }

private:
    // Late enough that the game has run and painted, early enough that it cannot have ended by itself.
    static constexpr int k_fault_tick = 3;
    int ticks_ = 0;
};

}  // namespace

int main() {
    app::run_game([] { return std::make_unique<SubscriptFaultSky>(); });
}
