/*
 * Measures captured or generated samples for the playback tests. Samples are interleaved, so
 * indexes are divided by the channel count to give frames, and the format passed in must have at
 * least one channel, except in whole_chime. A test can find a known sound with find_samples, or
 * cut out what was heard with sound_span and pass it to tone_share.
 */
#include "tests/sound/signal_analysis.h"

#include "forms/sound/default_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_test {

std::optional<Span> sound_span(const sound::Samples& samples, sound::AudioFormat format) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    if (first == samples.end()) return std::nullopt;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    const auto channels = static_cast<std::size_t>(format.channels);
    const auto first_frame = static_cast<std::size_t>(first - samples.begin()) / channels;
    // The reverse iterator counts from the end. For stereo 0 0 5 0 0 7 0 0 it is 2 steps in, so
    // the last index is 8 - 1 - 2 = 5, frame 2; with the first in frame 1, the span is {1, 2}.
    const auto last_frame = (samples.size() - 1 - static_cast<std::size_t>(last - samples.rbegin())) / channels;
    return Span{first_frame, last_frame - first_frame + 1};
}

std::optional<std::size_t> find_samples(const sound::Samples& haystack, const sound::Samples& expected,
                                        sound::AudioFormat format) {
    if (expected.empty()) return std::nullopt;
    const auto channels = static_cast<std::size_t>(format.channels);
    // Whole frames only, so that a match cannot start on the wrong channel.
    for (std::size_t start = 0; start + expected.size() <= haystack.size(); start += channels) {
        if (std::equal(expected.begin(), expected.end(), haystack.begin() + static_cast<std::ptrdiff_t>(start))) {
            return start / channels;
        }
    }
    return std::nullopt;
}

double tone_share(const sound::Samples& samples, sound::AudioFormat format, double hz) {
    // Goertzel's filter at `hz` against the mean power: a pure tone at hz gives about 1.
    const auto channels = static_cast<std::size_t>(format.channels);
    const std::size_t frames = samples.size() / channels;
    if (frames == 0) return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / format.frequency);
    double s1 = 0, s2 = 0, power = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = samples[i * channels] / 32768.0;
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
        power += x * x;
    }
    if (power == 0) return 0;
    const double n = static_cast<double>(frames);
    // A sine of amplitude 0.6 gives about 0.18 here, and its mean power is 0.6 * 0.6 / 2 = 0.18
    // too, hence the share of 1.
    const double tone_power = 2 * (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (n * n);
    return tone_power / (power / n);
}

sound::Samples whole_chime(sound::AudioFormat format) {
    sound::Chime chime(format);
    // A negative channel count becomes 0, since the cast would turn it into a huge size.
    sound::Samples samples(chime.frames() * static_cast<std::size_t>(std::max(format.channels, 0)));
    chime.render(samples);
    return samples;
}

}  // namespace sound_test
