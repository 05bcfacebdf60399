// In the browser the wait gives the page back to the browser until the deadline (Asyncify unwinds the stack and
// resumes it), so the tab paints, takes input and plays sound while the event loop waits.

#include "forms/platform/sleep.h"

#include <emscripten.h>

namespace platform {

void sleep_until(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    emscripten_sleep(left.count() > 0 ? static_cast<unsigned>(left.count()) : 0u);
}

}  // namespace platform
