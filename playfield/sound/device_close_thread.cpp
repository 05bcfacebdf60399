// Closing waits for SDL's audio thread to end (SDL 2.26 joins it in SDL_CloseAudioDevice), and a device that
// takes no more samples (a stopped sound server, a pipe nobody reads) holds that thread in its write for ever.
// So the close runs on a thread of its own and is waited for this long; past it, that thread is left behind.

#include "device_close.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace sound {

namespace {

constexpr auto k_close_deadline = std::chrono::milliseconds(500);

}  // namespace

bool close_within_deadline(SDL_AudioDeviceID device) {
    struct Closing {
        std::mutex mutex;
        std::condition_variable done;
        bool closed = false;
    };
    const auto closing = std::make_shared<Closing>();
    std::thread([device, closing] {
        SDL_CloseAudioDevice(device);
        const std::lock_guard lock(closing->mutex);
        closing->closed = true;
        closing->done.notify_all();
    }).detach();
    std::unique_lock lock(closing->mutex);
    return closing->done.wait_for(lock, k_close_deadline, [&] { return closing->closed; });
}

}  // namespace sound
