// libFuzzer target: any bytes as a wave file, read as the game reads its sounds, into the playing format.
// Whatever the bytes, the read returns: a sound within the limits, or none.

#include "playfield/sound/sound.h"
#include "playfield/sound/wave_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sound::WaveLimits limits{sound::k_max_file_bytes, sound::k_max_seconds};
    const std::optional<sound::Samples> samples =
        sound::decode_wave(std::vector<std::uint8_t>(data, data + size), sound::k_preferred_format, limits);
    if (samples) {
        const std::size_t frames = sound::frame_count(*samples, sound::k_preferred_format);
        const auto max_frames =
            static_cast<std::size_t>(limits.max_seconds * sound::k_preferred_format.frequency) + 1;
        if (samples->empty() || samples->size() % 2 != 0 || frames > max_frames) std::abort();
    }
    return 0;
}
