#pragma once
// The one watchdog of a sound's way to the device. An audio back end can stall at any step and never return:
// a sound server that accepts and never answers holds the audio subsystem's start, a named pipe that nobody
// opens holds the device's open, a device that takes no more samples holds its close (SDL joins its audio
// thread there). So each step runs on the watchdog's thread while the caller waits for it, each within its own
// deadline; a step that overruns is left to that thread, and the caller goes on without it.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace sound {

// Starts `work` on a thread of its own and gives the thread back; throws when no thread can be started.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

// The system's threads.
std::thread start_system_thread(std::function<void()> work);

// A failure to start the watchdog's thread: the sound cannot be played with its deadlines kept.
class ThreadStartFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Watchdog {
public:
    explicit Watchdog(ThreadStarter start_thread = start_system_thread);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Runs `step` and returns true when it ended within `deadline`. False when it did not, or when an earlier
    // step did not: that step keeps the watchdog's thread, and no step runs again. Whatever the step uses must
    // outlive it, so it owns what it needs (captured by value). Throws ThreadStartFailure when the thread cannot
    // be started; an exception thrown by the step itself is thrown here.
    bool run(std::chrono::milliseconds deadline, std::function<void()> step);

    // True once a step has been left behind: the back end it stalled in must not be touched again, nor shut
    // down (SDL would wait for that step for ever), so the program must end by _exit.
    bool left_behind() const { return left_behind_; }

private:
    struct Shared;
    ThreadStarter start_thread_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    bool left_behind_ = false;
};

}  // namespace sound
