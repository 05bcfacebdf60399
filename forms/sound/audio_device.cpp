// Playing on SDL audio through its queue: no callback of ours runs on the audio thread. Each step runs under the
// watchdog and owns what it uses, since a step left behind may go on after the caller has gone.

#include "forms/sound/audio_device.h"

#include <SDL.h>

#include "forms/platform/quiet_standard_error.h"

#include <algorithm>
#include <utility>

namespace sound {

namespace {

// Audio back ends report a missing device on standard error (the ALSA library several lines of it, some from a
// thread of SDL's); here that is not an error but the silent "no device" answer, so their output is dropped
// while the device is looked for.
using platform::QuietStandardError;

constexpr int k_buffer_frames = 1024;         // about 23 ms at 44100 Hz: short enough that a sound starts at once
constexpr std::size_t k_piece_frames = 2048;  // what is made and copied into the queue at a time
constexpr Uint32 k_poll_ms = 10;
// The play step ends itself at its deadline; the watchdog gives it this much more before it calls it stalled.
constexpr std::chrono::milliseconds k_play_step_margin{250};

}  // namespace

struct AudioDevice::State {
    bool subsystem_started = false;
    SDL_AudioDeviceID device = 0;
    AudioFormat format{};
    int buffer_frames = 0;

    bool open() {
        if (!subsystem_started) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            subsystem_started = true;
        }
        SDL_AudioSpec desired{};
        desired.freq = k_preferred_format.frequency;
        desired.format = AUDIO_S16SYS;
        desired.channels = static_cast<Uint8>(k_preferred_format.channels);
        desired.samples = k_buffer_frames;
        SDL_AudioSpec obtained{};
        // The sample format stays ours (SDL converts for the hardware); rate and channels follow the device, so
        // a sound is resampled once, by us, not twice.
        SDL_AudioDeviceID opened = SDL_OpenAudioDevice(
            nullptr, 0, &desired, &obtained,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (opened != 0 && (obtained.freq <= 0 || obtained.channels == 0 || obtained.channels > 8)) {
            SDL_CloseAudioDevice(opened);
            opened = 0;
        }
        if (opened == 0) {
            // Nothing is left running: a back end's device watcher would go on looking, and talking, in the
            // background.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_started = false;
            return false;
        }
        device = opened;
        format = {obtained.freq, obtained.channels};
        buffer_frames = std::max<int>(obtained.samples, 1);
        return true;
    }

    bool queue(SampleSource& sound) const {
        Samples piece(k_piece_frames * static_cast<std::size_t>(format.channels));
        while (const std::size_t samples = sound.render(piece)) {
            if (SDL_QueueAudio(device, piece.data(), static_cast<Uint32>(samples * sizeof(std::int16_t))) != 0)
                return false;
        }
        return true;
    }

    void wait_until_played(Uint64 deadline) const {
        // The queue empties as the device takes its last buffer, not when that buffer has been heard. Each wait
        // lasts as long as what is queued takes to play, and at least a poll's time: a few wake-ups a sound
        // rather than one every poll.
        const Uint64 bytes_per_second =
            static_cast<Uint64>(format.frequency) * static_cast<Uint64>(format.channels) * sizeof(std::int16_t);
        while (const Uint32 queued = SDL_GetQueuedAudioSize(device)) {
            if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) break;
            const Uint64 now = SDL_GetTicks64();
            if (now >= deadline) return;
            const Uint64 playing_ms = std::max<Uint64>(k_poll_ms, queued * 1000 / bytes_per_second);
            SDL_Delay(static_cast<Uint32>(std::min(playing_ms, deadline - now)));
        }
        if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) return;
        // Then the device's own buffers drain: two of its buffers and a little for the system's mixer, within the
        // deadline.
        const Uint64 drain_ms =
            2 * static_cast<Uint64>(buffer_frames) * 1000 / static_cast<Uint64>(format.frequency) + 20;
        const Uint64 now = SDL_GetTicks64();
        if (now < deadline) SDL_Delay(static_cast<Uint32>(std::min(drain_ms, deadline - now)));
    }
};

AudioDevice::AudioDevice(ThreadStarter start_thread)
    : state_(std::make_shared<State>()), watchdog_(std::move(start_thread)) {}

AudioDevice::~AudioDevice() {
    try {
        stop();
        // SDL would wait for a step that is left behind, for ever.
        if (!left_behind() && state_->subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } catch (...) {
        // A device that cannot be closed now (no thread for the watchdog) goes with the process.
    }
}

bool AudioDevice::open() {
    // A step left behind may still be writing the state: it is not read again.
    if (left_behind()) return false;
    if (state_->device != 0) return true;
    // Quieted here, not on the watchdog's thread: standard error comes back when the wait ends, even when the
    // step never does.
    const QuietStandardError quiet;
    const auto state = state_;
    const auto opened = std::make_shared<bool>(false);
    return watchdog_.run(k_open_deadline, [state, opened] { *opened = state->open(); }) && *opened;
}

AudioFormat AudioDevice::format() const { return state_->format; }

bool AudioDevice::play(std::shared_ptr<SampleSource> sound) {
    if (left_behind() || state_->device == 0) return false;
    const Uint64 length_ms =
        static_cast<Uint64>(sound->frames()) * 1000 / static_cast<Uint64>(state_->format.frequency);
    const auto allowed = std::chrono::milliseconds(length_ms) + k_play_grace;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(allowed.count());
    const auto state = state_;
    const auto queued = std::make_shared<bool>(false);
    const bool ended = watchdog_.run(allowed + k_play_step_margin, [state, sound, queued, deadline] {
        *queued = state->queue(*sound);
        if (*queued) {
            SDL_PauseAudioDevice(state->device, 0);
            state->wait_until_played(deadline);
        }
    });
    if (!ended) return false;  // the device stays with the step that stalled
    stop();
    return *queued;
}

void AudioDevice::stop() {
    if (left_behind() || state_->device == 0) return;
    const SDL_AudioDeviceID device = std::exchange(state_->device, 0);
    watchdog_.run(k_close_deadline, [device] { SDL_CloseAudioDevice(device); });
}

}  // namespace sound
