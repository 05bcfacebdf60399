#pragma once
// The one sample format sounds are played in: signed 16-bit, interleaved, at the device's rate and channels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

struct AudioFormat {
    int frequency = 0;  // frames a second
    int channels = 0;
};

// What the device is asked for; a device may give another rate or channel count, and sounds follow it.
inline constexpr AudioFormat k_preferred_format{44100, 2};

// Interleaved frames: one sample per channel each.
using Samples = std::vector<std::int16_t>;

inline std::size_t frame_count(const Samples& samples, AudioFormat format) {
    return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0;
}

}  // namespace sound
