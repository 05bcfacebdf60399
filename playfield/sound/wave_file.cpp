// Wave files: read a bounded prefix, let SDL decode it, cut it to the longest sound we play, convert it.

#include "wave_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace sound {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t k_resampler_tail_frames = 2048;

// The file is read into memory by us, up to the limit, so SDL sees a source no larger than that: a header that
// claims gigabytes of data gets what the prefix holds, and a named pipe or device is never opened at all.
std::optional<std::vector<Uint8>> read_prefix(const fs::path& file, std::uintmax_t max_bytes) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0) return std::nullopt;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!stream) return std::nullopt;
    // The size is a hint: a file that grows or shrinks while it is read gives what was there.
    std::vector<Uint8> bytes(static_cast<std::size_t>(std::min({size, max_bytes, std::uintmax_t{SDL_MAX_SINT32}})));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream.get()));
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

struct FreeWav {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

struct FreeStream {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

std::optional<Samples> convert(const Uint8* data, std::size_t bytes, const SDL_AudioSpec& from, AudioFormat to) {
    if (from.format == AUDIO_S16SYS && from.freq == to.frequency && from.channels == to.channels) {
        Samples samples(bytes / sizeof(std::int16_t));
        std::memcpy(samples.data(), data, samples.size() * sizeof(std::int16_t));
        return samples;
    }

    std::unique_ptr<SDL_AudioStream, FreeStream> stream(
        SDL_NewAudioStream(from.format, from.channels, from.freq, AUDIO_S16SYS, static_cast<Uint8>(to.channels),
                           to.frequency));
    if (!stream) return std::nullopt;

    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
    const double ratio = static_cast<double>(to.frequency) / from.freq;
    Samples samples;
    samples.reserve(static_cast<std::size_t>(static_cast<double>(bytes / frame_bytes) * ratio + 64) *
                    static_cast<std::size_t>(to.channels));

    // Fed a slice at a time so that the stream's work buffer stays small whatever the length of the sound.
    const std::size_t slice = std::max<std::size_t>(frame_bytes, 65536 / frame_bytes * frame_bytes);
    const auto drain = [&] {
        while (const int available = SDL_AudioStreamAvailable(stream.get())) {
            const std::size_t old_size = samples.size();
            samples.resize(old_size + static_cast<std::size_t>(available) / sizeof(std::int16_t));
            const int got = SDL_AudioStreamGet(stream.get(), samples.data() + old_size, available);
            if (got <= 0) {
                samples.resize(old_size);
                return got == 0;
            }
            samples.resize(old_size + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        }
        return true;
    };
    for (std::size_t offset = 0; offset < bytes; offset += slice) {
        const std::size_t length = std::min(slice, bytes - offset);
        if (SDL_AudioStreamPut(stream.get(), data + offset, static_cast<int>(length)) != 0) return std::nullopt;
        if (!drain()) return std::nullopt;
    }
    // The resampler holds back the last stretch of the sound until more input pushes it out, and a flush does not
    // release all of it; a little silence after the sound does. What it adds beyond the sound is cut off below.
    if (from.freq != to.frequency) {
        const std::vector<Uint8> silence(k_resampler_tail_frames * frame_bytes, from.format == AUDIO_U8 ? 0x80 : 0);
        if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0) {
            return std::nullopt;
        }
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) return std::nullopt;
    const auto channels = static_cast<std::size_t>(to.channels);
    const auto frames = static_cast<std::size_t>(std::llround(static_cast<double>(bytes / frame_bytes) * ratio));
    samples.resize(std::min(samples.size() / channels, frames) * channels);
    return samples;
}

}  // namespace

std::optional<Samples> read_wave_file(const fs::path& file, AudioFormat format, const WaveLimits& limits) {
    if (format.frequency <= 0 || format.channels <= 0 || format.channels > 8) return std::nullopt;
    std::optional<std::vector<Uint8>> bytes = read_prefix(file, limits.max_file_bytes);
    if (!bytes) return std::nullopt;

    SDL_AudioSpec layout{};
    Uint8* raw = nullptr;
    Uint32 raw_bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, &layout, &raw,
                        &raw_bytes)) {
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, FreeWav> audio(raw);
    bytes.reset();  // SDL has its own copy of the sound now

    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(layout.format) / 8 * layout.channels;
    if (frame_bytes == 0 || layout.freq <= 0) return std::nullopt;
    const auto max_frames = static_cast<std::size_t>(std::max(0.0, limits.max_seconds) * layout.freq);
    const std::size_t frames = std::min(raw_bytes / frame_bytes, max_frames);
    if (frames == 0) return std::nullopt;

    std::optional<Samples> samples = convert(audio.get(), frames * frame_bytes, layout, format);
    if (!samples || samples->empty()) return std::nullopt;
    return samples;
}

}  // namespace sound
