// The default chime: two struck notes, each a fundamental with two fading overtones under a decaying envelope.

#include "default_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double k_attack_seconds = 0.004;  // a soft onset: an instant one clicks
constexpr double k_fade_seconds = 0.05;     // the tail is faded to silence, so the end does not click either
constexpr double k_decay_seconds = 0.2;     // time for a note to fall to 1/e
constexpr double k_peak = 0.35;             // of full scale: heard clearly, never harsh

void strike(std::vector<double>& signal, int rate, double hz, double start_seconds, double gain) {
    struct Partial {
        double ratio, level, decay;
    };
    // Overtones die faster than the fundamental, which is what makes a struck note sound like a bell.
    constexpr Partial k_partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.4, 0.5}, {3.0, 0.15, 0.3}};
    const auto first = static_cast<std::size_t>(std::lround(start_seconds * rate));
    for (std::size_t i = first; i < signal.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        const double onset = t < k_attack_seconds ? std::sin(std::numbers::pi / 2 * t / k_attack_seconds) : 1.0;
        double value = 0;
        for (const Partial& partial : k_partials) {
            const double partial_hz = hz * partial.ratio;
            if (partial_hz >= 0.45 * rate) continue;  // above what the rate can carry it would fold back as noise
            value += partial.level * std::exp(-t / (k_decay_seconds * partial.decay)) *
                     std::sin(2 * std::numbers::pi * partial_hz * t);
        }
        signal[i] += gain * onset * onset * value;
    }
}

}  // namespace

Samples default_sound(AudioFormat format) {
    const int rate = format.frequency;
    const auto channels = static_cast<std::size_t>(std::max(format.channels, 0));
    if (rate <= 0 || channels == 0) return {};

    std::vector<double> signal(static_cast<std::size_t>(std::lround(k_default_sound_seconds * rate)));
    strike(signal, rate, k_chime_first_hz, 0.0, 1.0);
    strike(signal, rate, k_chime_second_hz, k_chime_second_delay, 0.9);

    const auto fade_frames = std::min(signal.size(), static_cast<std::size_t>(std::lround(k_fade_seconds * rate)));
    for (std::size_t i = 0; i < fade_frames; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fade_frames > 1 ? fade_frames - 1 : 1);
        signal[signal.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }

    double peak = 0;
    for (const double value : signal) peak = std::max(peak, std::abs(value));
    const double scale = peak > 0 ? k_peak * 32767 / peak : 0;

    Samples samples;
    samples.reserve(signal.size() * channels);
    for (const double value : signal) {
        const auto sample = static_cast<std::int16_t>(std::lround(value * scale));
        samples.insert(samples.end(), channels, sample);
    }
    return samples;
}

}  // namespace sound
