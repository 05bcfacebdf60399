#pragma once
// The wait for a deadline that the event loop makes when no input can come before it.

#include <chrono>

namespace platform {

void sleep_until(std::chrono::steady_clock::time_point deadline);

}  // namespace platform
