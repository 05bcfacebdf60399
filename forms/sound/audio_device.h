#pragma once
// The audio device sounds are played on: opened when a sound is to play, closed when it has been played. Every
// step on the way (starting SDL's audio and opening the device, playing, closing) is kept by one watchdog, each
// within its deadline, so that no audio back end can hold the caller for longer than they add up to.

#include "forms/sound/audio_format.h"
#include "forms/sound/watchdog.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace sound {

// Starting SDL's audio subsystem and opening the device, together.
inline constexpr std::chrono::milliseconds k_open_deadline{2000};
// Playing: the sound's length and this.
inline constexpr std::chrono::milliseconds k_play_grace{1000};
// Silencing and closing the device.
inline constexpr std::chrono::milliseconds k_close_deadline{500};

class AudioDevice {
public:
    explicit AudioDevice(ThreadStarter start_thread = start_system_thread);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Closes what is open; never throws.
    ~AudioDevice();

    // Starts SDL's audio subsystem when it is not running and opens the device when it is not open. False when
    // there is no audio device, or when it could not be had within k_open_deadline; nothing has been written
    // to standard error then. Throws ThreadStartFailure when the watchdog cannot start its thread.
    bool open();

    // The format the open device plays: what sounds must be converted to.
    AudioFormat format() const;

    // Plays the sound, returns when it has been played (or k_play_grace past its length, on a device that
    // stalls), and closes the device. The sound is made or copied into SDL's queue a piece at a time, all of it
    // before the device starts, so that a device that takes samples faster than it plays them (a file) never
    // finds the queue empty in the middle: the queue holds the one whole copy. False when the device refused the
    // sound. The device keeps the sound for as long as it may still read it.
    bool play(std::shared_ptr<SampleSource> sound);

    // Silences and closes the device, within k_close_deadline.
    void stop();

    // True once a step stalled past its deadline and was left behind: SDL's audio cannot be shut down (SDL_Quit
    // would wait on it for ever), so the program must end by _exit.
    bool left_behind() const { return watchdog_.left_behind(); }

private:
    struct State;
    std::shared_ptr<State> state_;
    Watchdog watchdog_;
};

}  // namespace sound
