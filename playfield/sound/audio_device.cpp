// Playing on SDL audio through its queue: no callback of ours runs on the audio thread.

#include "audio_device.h"

#include "device_close.h"

#include <SDL.h>

#include "playfield/platform/quiet_standard_error.h"

#include <algorithm>
#include <cstdio>


namespace sound {

namespace {

// Audio back ends report a missing device on standard error (the ALSA library several lines of it, some from a
// thread of SDL's); here that is not an error but the silent "no device" answer, so their output is dropped
// while the device is looked for.
using platform::QuietStandardError;

constexpr int k_buffer_frames = 1024;  // about 23 ms at 44100 Hz: short enough that a sound starts at once
constexpr std::size_t k_piece_frames = 2048;  // what is made and copied into the queue at a time
constexpr Uint32 k_poll_ms = 10;
// A device that plays slower than its clock, or stalls, is given this long past the sound's length; after it
// the call returns anyway, so a broken device cannot hang the caller.
constexpr Uint64 k_grace_ms = 1000;

}  // namespace

AudioDevice::~AudioDevice() {
    stop();
    // SDL would wait for the device that is left behind, for ever.
    if (subsystem_started_ && !left_behind_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::open() {
    if (device_ != 0) return true;
    if (left_behind_) return false;  // SDL's audio is stuck in the device that would not close
    const QuietStandardError quiet;
    if (!subsystem_started_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem_started_ = true;
    }

    SDL_AudioSpec desired{};
    desired.freq = k_preferred_format.frequency;
    desired.format = AUDIO_S16SYS;
    desired.channels = static_cast<Uint8>(k_preferred_format.channels);
    desired.samples = k_buffer_frames;
    SDL_AudioSpec obtained{};
    // The sample format stays ours (SDL converts for the hardware); rate and channels follow the device, so a
    // sound is resampled once, by us, not twice.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &desired, &obtained,
        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device != 0 && (obtained.freq <= 0 || obtained.channels == 0 || obtained.channels > 8)) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (device == 0) {
        // Nothing is left running: a back end's device watcher would go on looking, and talking, in the background.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
        return false;
    }
    device_ = device;
    format_ = {obtained.freq, obtained.channels};
    buffer_frames_ = std::max<int>(obtained.samples, 1);
    return true;
}

bool AudioDevice::play(SampleSource& sound) {
    if (device_ == 0) return false;
    const Uint64 length_ms = static_cast<Uint64>(sound.frames()) * 1000 / static_cast<Uint64>(format_.frequency);
    const Uint64 deadline = SDL_GetTicks64() + length_ms + k_grace_ms;
    const bool queued = queue(sound);
    if (queued) {
        SDL_PauseAudioDevice(device_, 0);
        wait_until_played(deadline);
    }
    stop();
    return queued;
}

bool AudioDevice::queue(SampleSource& sound) const {
    Samples piece(k_piece_frames * static_cast<std::size_t>(format_.channels));
    while (const std::size_t samples = sound.render(piece)) {
        if (SDL_QueueAudio(device_, piece.data(), static_cast<Uint32>(samples * sizeof(std::int16_t))) != 0)
            return false;
    }
    return true;
}

void AudioDevice::stop() {
    if (device_ == 0) return;
    if (!close_within_deadline(device_)) left_behind_ = true;
    device_ = 0;
}

void AudioDevice::wait_until_played(Uint64 deadline) const {
    // The queue empties as the device takes its last buffer, not when that buffer has been heard.
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) return;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(k_poll_ms, deadline - now)));
    }
    if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING) return;
    // Then the device's own buffers drain: two of its buffers and a little for the system's mixer.
    const Uint64 drain_ms = 2 * static_cast<Uint64>(buffer_frames_) * 1000 / static_cast<Uint64>(format_.frequency) + 20;
    SDL_Delay(static_cast<Uint32>(drain_ms));
}

}  // namespace sound
