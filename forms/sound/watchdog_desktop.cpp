// The watchdog's steps run on one thread that the watchdog starts at its first step. An idle thread is joined when
// the watchdog goes; a step that overruns its deadline keeps the thread for as long as the step takes, perhaps for
// ever, and that thread is let go.

#include "forms/sound/watchdog.h"

#include <SDL_thread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace sound {

std::thread start_system_thread(std::function<void()> work) { return std::thread(std::move(work)); }

// What the caller and the watchdog's thread share; the thread holds it too, so it outlives a watchdog that has
// left the thread behind.
struct Watchdog::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> step;  // the next step to run; empty once taken
    bool done = false;           // the step taken last has ended
    bool stopping = false;       // the watchdog is gone: the thread ends
    std::exception_ptr thrown;   // what the step taken last threw

    void serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return step || stopping; });
            if (stopping) {
                // SDL keeps state for each thread that calls it (its error text), and lets go of it for a thread
                // that it did not start only when told.
                SDL_TLSCleanup();
                return;
            }
            const std::function<void()> taken = std::move(step);
            step = nullptr;
            lock.unlock();
            std::exception_ptr failure;
            try {
                taken();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            thrown = failure;
            done = true;
            changed.notify_all();
        }
    }
};

Watchdog::Watchdog(ThreadStarter start_thread) : start_thread_(std::move(start_thread)) {}

Watchdog::~Watchdog() {
    if (!shared_) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->changed.notify_all();
    }
    if (!thread_.joinable()) return;
    // An idle thread ends at once, and is waited for to its very end: a thread still ending while the process
    // ends can take the process down with it (wine's does). One that a step keeps is not waited for.
    if (left_behind_) thread_.detach();
    else thread_.join();
}

bool Watchdog::run(std::chrono::milliseconds deadline, std::function<void()> step) {
    if (left_behind_) return false;
    if (!shared_) {
        auto shared = std::make_shared<Shared>();
        try {
            thread_ = start_thread_([shared] { shared->serve(); });
        } catch (const std::system_error& error) {
            throw ThreadStartFailure(std::string("cannot start a thread for the sound: ") + error.what());
        }
        shared_ = std::move(shared);
    }
    std::unique_lock lock(shared_->mutex);
    shared_->step = std::move(step);
    shared_->done = false;
    shared_->thrown = nullptr;
    shared_->changed.notify_all();
    if (!shared_->changed.wait_for(lock, deadline, [&] { return shared_->done; })) {
        left_behind_ = true;
        return false;
    }
    if (shared_->thrown) std::rethrow_exception(std::exchange(shared_->thrown, nullptr));
    return true;
}

}  // namespace sound
