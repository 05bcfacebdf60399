#pragma once
// The sound heard when a file cannot be played: a short two-note chime, high then lower, synthesised in code.

#include "forms/sound/audio_format.h"

#include <array>
#include <cstddef>

namespace sound {

inline constexpr double k_default_sound_seconds = 0.8;
inline constexpr double k_chime_first_hz = 1318.51;   // E6
inline constexpr double k_chime_second_hz = 1046.50;  // C6, struck k_chime_second_delay later
inline constexpr double k_chime_second_delay = 0.18;

// The chime in `format`, made a piece at a time straight into the samples played, so that no more of it than
// one piece is ever held: the same signal on every channel, starting and ending at silence.
class Chime final : public SampleSource {
public:
    explicit Chime(AudioFormat format);

    std::size_t frames() const override { return frames_; }
    std::size_t render(std::span<std::int16_t> out) override;

private:
    // A sine that turns by a fixed angle each frame while its level falls by a fixed factor.
    struct Turning {
        double cos = 1, sin = 0, step_cos = 1, step_sin = 0, level = 1, decay = 1;
        // Turns by `angle` a frame from now on.
        void set_step(double angle);
        void turn();
    };
    struct Note {
        std::size_t start = 0;
        double gain = 0;
        std::array<Turning, 3> partials{};
        int partial_count = 0;
        Turning onset;  // a quarter turn over the attack
    };

    void start();
    double next_value();

    AudioFormat format_;
    std::size_t frames_ = 0;
    std::size_t attack_frames_ = 0;
    std::size_t fade_frames_ = 0;
    double scale_ = 0;  // from the signal to samples at the chime's peak level
    std::size_t next_frame_ = 0;
    std::array<Note, 2> notes_{};
    Turning fade_;  // a half turn back over the last fade_frames_
};

}  // namespace sound
