#pragma once
// What a test can tell about a run of interleaved 16-bit samples: where the sound is, and what it is; and the
// default chime whole, to look for in what was played.

#include "forms/sound/audio_format.h"

#include <cstddef>
#include <optional>

namespace sound_test {

// The frames from the first to the last that is not silent; nullopt when every sample is zero.
struct Span {
    std::size_t first = 0;
    std::size_t frames = 0;
};
std::optional<Span> sound_span(const sound::Samples& samples, sound::AudioFormat format);

// The first frame at which `expected` appears, sample for sample.
std::optional<std::size_t> find_samples(const sound::Samples& haystack, const sound::Samples& expected,
                                        sound::AudioFormat format);

// The share of the first channel's power that lies at `hz`, from 0 to about 1.
double tone_share(const sound::Samples& samples, sound::AudioFormat format, double hz);

// The default chime in `format`, made all at once.
sound::Samples whole_chime(sound::AudioFormat format);

}  // namespace sound_test
