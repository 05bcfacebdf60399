// The default chime: two struck notes, each a fundamental with two fading overtones under a decaying envelope.
//
// Every sine turns by a fixed angle from one frame to the next and every decay is a fixed factor a frame, so a
// frame costs a few multiplications: the maths library's sine, cosine and exponential are asked only for each
// note's angle and factor.

#include "forms/sound/default_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double k_attack_seconds = 0.004;  // a soft onset: an instant one clicks
constexpr double k_fade_seconds = 0.05;     // the tail is faded to silence, so the end does not click either
constexpr double k_decay_seconds = 0.2;     // time for a note to fall to 1/e
constexpr double k_peak = 0.35;             // of full scale: heard clearly, never harsh

struct Partial {
    double ratio, level, decay;
};
// Overtones die faster than the fundamental, which is what makes a struck note sound like a bell.
constexpr Partial k_partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.4, 0.5}, {3.0, 0.15, 0.3}};

// The nearest whole number of frames to `seconds` at `rate`.
std::size_t frames_of(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate + 0.5); }

std::int16_t rounded(double value) { return static_cast<std::int16_t>(value < 0 ? value - 0.5 : value + 0.5); }

}  // namespace

void Chime::Turning::set_step(double angle) {
    step_cos = std::cos(angle);
    step_sin = std::sin(angle);
}

void Chime::Turning::turn() {
    const double next_cos = cos * step_cos - sin * step_sin;
    sin = sin * step_cos + cos * step_sin;
    cos = next_cos;
    level *= decay;
}

Chime::Chime(AudioFormat format) : format_(format) {
    // Nothing to make for a format without frames or channels: the chime is empty.
    if (format.frequency <= 0 || format.channels <= 0) return;
    frames_ = frames_of(k_default_sound_seconds, format.frequency);
    // The frames whose time from the strike is less than the attack.
    const double attack = k_attack_seconds * format.frequency;
    attack_frames_ = static_cast<std::size_t>(attack);
    if (static_cast<double>(attack_frames_) < attack) ++attack_frames_;
    fade_frames_ = std::min(frames_, frames_of(k_fade_seconds, format.frequency));
    // The level is set by the signal's own peak: the chime is made once to find it, and then again to play.
    start();
    double peak = 0;
    while (next_frame_ < frames_) peak = std::max(peak, std::abs(next_value()));
    scale_ = peak > 0 ? k_peak * 32767 / peak : 0;
    start();
}

void Chime::start() {
    const int rate = format_.frequency;
    const double hz[] = {k_chime_first_hz, k_chime_second_hz};
    const double gains[] = {1.0, 0.9};
    const std::size_t starts[] = {0, frames_of(k_chime_second_delay, rate)};
    for (std::size_t n = 0; n < notes_.size(); ++n) {
        Note& note = notes_[n];
        note = {};
        note.start = starts[n];
        note.gain = gains[n];
        for (const Partial& partial : k_partials) {
            const double partial_hz = hz[n] * partial.ratio;
            if (partial_hz >= 0.45 * rate) continue;  // above what the rate can carry it would fold back as noise
            Turning& turning = note.partials[static_cast<std::size_t>(note.partial_count++)];
            turning.set_step(2 * std::numbers::pi * partial_hz / rate);
            turning.level = partial.level;
            turning.decay = std::exp(-1.0 / (rate * k_decay_seconds * partial.decay));
        }
        note.onset.set_step(std::numbers::pi / 2 / (k_attack_seconds * rate));
    }
    // The fade's weight 0.5 - 0.5 cos(pi x) runs from 1 at the fade's first frame to 0 at the last.
    fade_ = {};
    fade_.cos = -1;
    const double fade_step = std::numbers::pi / static_cast<double>(fade_frames_ > 1 ? fade_frames_ - 1 : 1);
    fade_.set_step(-fade_step);
    next_frame_ = 0;
}

double Chime::next_value() {
    const std::size_t frame = next_frame_++;
    double value = 0;
    for (Note& note : notes_) {
        if (frame < note.start) continue;
        double tone = 0;
        for (int p = 0; p < note.partial_count; ++p) {
            Turning& partial = note.partials[static_cast<std::size_t>(p)];
            tone += partial.level * partial.sin;
            partial.turn();
        }
        double onset = 1;
        if (frame - note.start < attack_frames_) {
            onset = note.onset.sin;
            note.onset.turn();
        }
        value += note.gain * onset * onset * tone;
    }
    if (frame + fade_frames_ >= frames_) {
        value *= 0.5 - 0.5 * fade_.cos;
        fade_.turn();
    }
    return value;
}

std::size_t Chime::render(std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    if (channels == 0) return 0;
    const std::size_t frames = std::min(out.size() / channels, frames_ - next_frame_);
    for (std::size_t f = 0; f < frames; ++f)
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(f * channels), channels, rounded(next_value() * scale_));
    return frames * channels;
}

}  // namespace sound
