// In the browser SDL's audio has no thread of its own: the browser's audio callbacks feed it, and none of its
// steps waits on anything. Each step runs at once, on the page's one thread.

#include "forms/sound/watchdog.h"

#include <stdexcept>

namespace sound {

std::thread start_system_thread(std::function<void()>) { throw std::logic_error("the page starts no threads"); }

struct Watchdog::Shared {};

Watchdog::Watchdog(ThreadStarter start_thread) : start_thread_(std::move(start_thread)) {}

Watchdog::~Watchdog() = default;

bool Watchdog::run(std::chrono::milliseconds, std::function<void()> step) {
    step();
    return true;
}

}  // namespace sound
