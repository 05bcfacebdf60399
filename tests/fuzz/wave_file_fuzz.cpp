// libFuzzer target: any bytes as a wave file, read as the game reads its sounds, into the format of a device.
// The input's first byte is the device (its rate and its channels, as devices give them), the rest the file.
// Whatever the bytes, the read returns: a sound of whole frames within the limits, or none.

#include "forms/sound/sound.h"
#include "forms/sound/wave_file.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::array k_device_rates{8000, 11025, 16000, 22050, 44100, 48000, 96000, 192000};

// Bits 0 to 2 are the rate, bits 3 to 5 the channels less one.
sound::AudioFormat device_format(std::uint8_t byte) { return {k_device_rates[byte & 7u], ((byte >> 3) & 7) + 1}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const sound::AudioFormat format = device_format(data[0]);
    const sound::WaveLimits limits{sound::k_max_file_bytes, sound::k_max_seconds};
    const std::optional<sound::Samples> samples =
        sound::decode_wave(std::vector<std::uint8_t>(data + 1, data + size), format, limits);
    if (samples) {
        const auto channels = static_cast<std::size_t>(format.channels);
        const auto max_frames = static_cast<std::size_t>(limits.max_seconds * format.frequency) + 1;
        if (samples->empty() || samples->size() % channels != 0 || sound::frame_count(*samples, format) > max_frames)
            std::abort();
    }
    return 0;
}
