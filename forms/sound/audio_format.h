#pragma once
// The one sample format sounds are played in: signed 16-bit, interleaved, at the device's rate and channels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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

// A sound handed to the device a piece at a time, so that no copy of it is made beside the device's own.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual std::size_t frames() const = 0;  // the sound's whole length
    // Writes the next frames into `out`, as many whole frames as fit and remain; returns the samples written,
    // 0 once the sound has all been given.
    virtual std::size_t render(std::span<std::int16_t> out) = 0;
};

// Samples already made (a wave file's), held by the source and given a piece at a time.
class SamplesSource final : public SampleSource {
public:
    SamplesSource(Samples samples, AudioFormat format) : samples_(std::move(samples)), format_(format) {}
    std::size_t frames() const override { return frame_count(samples_, format_); }
    std::size_t render(std::span<std::int16_t> out) override {
        const auto channels = static_cast<std::size_t>(std::max(format_.channels, 1));
        const std::size_t count = std::min(out.size() / channels * channels, samples_.size() - next_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(next_), count, out.begin());
        next_ += count;
        return count;
    }

private:
    Samples samples_;
    AudioFormat format_;
    std::size_t next_ = 0;
};

}  // namespace sound
