#pragma once
// The audio device sounds are played on: opened when a sound is to play, closed when it has been played.

#include "audio_format.h"

#include <cstdint>

namespace sound {

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Starts SDL's audio subsystem when it is not running and opens the device when it is not open. False when
    // there is no audio device; nothing is left running then, and nothing has been written to standard error.
    bool open();

    // The format the open device plays: what sounds must be converted to.
    AudioFormat format() const { return format_; }

    // Plays the sound, returns when it has been played (or a second past its length, on a device that stalls),
    // and closes the device. The sound is made or copied into SDL's queue a piece at a time, all of it before
    // the device starts, so that a device that takes samples faster than it plays them (a file) never finds the
    // queue empty in the middle: the queue holds the one whole copy. False when the device refused the sound.
    bool play(SampleSource& sound);

    // Silences and closes the device. A device that does not close within half a second is left to close on a
    // thread of its own, and is never opened again.
    void stop();

    // True once a device has been left behind: SDL's audio cannot be shut down (SDL_Quit would wait on it for
    // ever), so the program must end by _exit.
    bool left_behind() const { return left_behind_; }

private:
    bool queue(SampleSource& sound) const;
    void wait_until_played(std::uint64_t deadline_ms) const;

    bool subsystem_started_ = false;
    bool left_behind_ = false;
    std::uint32_t device_ = 0;
    AudioFormat format_{};
    int buffer_frames_ = 0;
};

}  // namespace sound
