// Wave files: read a bounded prefix (regular_file.h), judge its header, let SDL decode no more than the limits
// keep, convert it in slices of time.

#include "forms/sound/wave_file.h"

#include "forms/platform/regular_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

namespace sound {

namespace {

namespace fs = std::filesystem;

// The stream is fed this much of the sound at a time, so that its work buffers stay small at any rate.
constexpr double k_slice_seconds = 0.05;

// SDL 2.26's resampler holds back 512 frames at the lower of the two rates until more input pushes them out, and
// a flush does not release all of them. Twice that of silence after the sound does; it is cut off again after.
double resampler_tail_seconds(int from_rate, int to_rate) { return 2 * 512.0 / std::min(from_rate, to_rate); }

// What a wave file's header says, read by us before SDL is given any of it.
struct WaveHeader {
    std::uint16_t encoding = 0;  // the format tag; for the extensible format, its subformat's
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::size_t data_offset = 0;  // where the data chunk's bytes start
    std::size_t data_bytes = 0;   // as many of them as the file holds, whatever the chunk claims
};

constexpr std::uint16_t k_pcm = 0x0001;
constexpr std::uint16_t k_ms_adpcm = 0x0002;
constexpr std::uint16_t k_ieee_float = 0x0003;
constexpr std::uint16_t k_alaw = 0x0006;
constexpr std::uint16_t k_mulaw = 0x0007;
constexpr std::uint16_t k_ima_adpcm = 0x0011;
constexpr std::uint16_t k_extensible = 0xFFFE;

// The extensible format's subformat is a GUID whose first two bytes are a format tag and whose rest is this.
constexpr std::uint8_t k_subformat_suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(le16(p)) | static_cast<std::uint32_t>(le16(p + 2)) << 16;
}

void put_le32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The first format chunk and the first data chunk after it, walked as SDL walks them: each chunk padded to an
// even length.
std::optional<WaveHeader> read_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<WaveHeader> header;
    std::size_t at = 12;
    while (at <= bytes.size() && bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t length = le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (!header && std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) return std::nullopt;
            const std::uint8_t* fmt = chunk + 8;
            header = WaveHeader{le16(fmt), le16(fmt + 2), le32(fmt + 4), le16(fmt + 14)};
            if (header->encoding == k_extensible) {
                if (length < 40 || available < 40 || le16(fmt + 16) < 22 ||
                    std::memcmp(fmt + 26, k_subformat_suffix, sizeof k_subformat_suffix) != 0) {
                    return std::nullopt;
                }
                header->encoding = le16(fmt + 24);
            }
        } else if (header && std::memcmp(chunk, "data", 4) == 0) {
            header->data_offset = body;
            header->data_bytes = std::min<std::size_t>(length, available);
            return header;
        }
        at = body + length + (length & 1u);
    }
    return std::nullopt;
}

// How many bytes SDL's decoder makes of one byte of the file's data, at most; nullopt for what it cannot decode.
std::optional<double> decoded_bytes_per_byte(const WaveHeader& header) {
    switch (header.encoding) {
        case k_pcm:
            if (header.bits == 8 || header.bits == 16 || header.bits == 32) return 1.0;
            if (header.bits == 24) return 4.0 / 3.0;  // widened to 32 bits
            return std::nullopt;
        case k_ieee_float: return header.bits == 32 ? std::optional(1.0) : std::nullopt;
        case k_alaw:
        case k_mulaw: return header.bits == 8 ? std::optional(2.0) : std::nullopt;
        case k_ms_adpcm:
        case k_ima_adpcm:
            // Four bits to a 16-bit sample; a block's own header decodes to fewer samples than its bytes hold.
            return header.bits == 4 ? std::optional(4.0) : std::nullopt;
        default: return std::nullopt;
    }
}

bool has_fixed_frame_size(const WaveHeader& header) {
    return header.encoding != k_ms_adpcm && header.encoding != k_ima_adpcm;
}

// Beyond this many times full scale no float sample means anything more than full scale.
constexpr float k_float_sample_limit = 1000.0f;

// Float samples that are not numbers, or are infinite, made silence, and the rest kept within a thousand times
// full scale: converting what is not a number to integers is undefined, and samples near the float's limit
// overflow in the converter's sums (channels mixed down, the resampler's filter) to infinities whose difference
// is no number.
void tame_float_samples(Uint8* data, std::size_t bytes, SDL_AudioFormat format) {
    if (!SDL_AUDIO_ISFLOAT(format) || SDL_AUDIO_BITSIZE(format) != 32) return;
    // The file's byte order to this machine's and back: the same swap either way.
    const bool big_endian = SDL_AUDIO_ISBIGENDIAN(format);
    const auto swap = [big_endian](Uint32 bits) { return big_endian ? SDL_SwapBE32(bits) : SDL_SwapLE32(bits); };
    for (std::size_t at = 0; at + 4 <= bytes; at += 4) {
        Uint32 bits;
        std::memcpy(&bits, data + at, sizeof bits);
        bits = swap(bits);
        float sample;
        std::memcpy(&sample, &bits, sizeof sample);
        const float tamed =
            std::isfinite(sample) ? std::clamp(sample, -k_float_sample_limit, k_float_sample_limit) : 0.0f;
        if (tamed == sample) continue;  // never so for a sample that is not a number
        std::memcpy(&bits, &tamed, sizeof bits);
        bits = swap(bits);
        std::memcpy(data + at, &bits, sizeof bits);
    }
}

struct FreeWav {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

struct FreeStream {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

std::optional<Samples> convert(const Uint8* data, std::size_t frames, const SDL_AudioSpec& from, AudioFormat to) {
    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(from.format) / 8u * from.channels;
    if (from.format == AUDIO_S16SYS && from.freq == to.frequency && from.channels == to.channels) {
        Samples samples(frames * static_cast<std::size_t>(to.channels));
        std::memcpy(samples.data(), data, samples.size() * sizeof(std::int16_t));
        return samples;
    }

    std::unique_ptr<SDL_AudioStream, FreeStream> stream(SDL_NewAudioStream(
        from.format, from.channels, from.freq, AUDIO_S16SYS, static_cast<Uint8>(to.channels), to.frequency));
    if (!stream) return std::nullopt;

    // Exactly as many frames as the sound lasts at the new rate: the vector never grows past its first allocation.
    const double ratio = static_cast<double>(to.frequency) / from.freq;
    const auto channels = static_cast<std::size_t>(to.channels);
    const std::size_t wanted = static_cast<std::size_t>(std::llround(static_cast<double>(frames) * ratio)) * channels;
    Samples samples;
    samples.reserve(wanted);

    // What the stream gives beyond the sound's length (the resampler's tail) is taken and dropped.
    std::vector<std::int16_t> beyond;
    const auto drain = [&] {
        for (;;) {
            const int available = SDL_AudioStreamAvailable(stream.get());
            if (available <= 0) return true;
            const std::size_t room = wanted - samples.size();
            std::size_t count = static_cast<std::size_t>(available) / sizeof(std::int16_t);
            std::int16_t* into = nullptr;
            if (room == 0) {
                beyond.resize(count);
                into = beyond.data();
            } else {
                count = std::min(count, room);
                samples.resize(samples.size() + count);  // within what was reserved
                into = samples.data() + samples.size() - count;
            }
            const int got = SDL_AudioStreamGet(stream.get(), into, static_cast<int>(count * sizeof(std::int16_t)));
            if (room != 0) {
                samples.resize(samples.size() - count +
                               static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
            }
            if (got <= 0) return got == 0;
        }
    };
    const auto put = [&](const Uint8* bytes, std::size_t length) {
        return SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(length)) == 0 && drain();
    };

    const auto slice_frames = static_cast<std::size_t>(std::max(1.0, k_slice_seconds * from.freq));
    const std::size_t slice_bytes = slice_frames * frame_bytes;
    const std::size_t bytes = frames * frame_bytes;
    for (std::size_t offset = 0; offset < bytes && samples.size() < wanted; offset += slice_bytes) {
        if (!put(data + offset, std::min(slice_bytes, bytes - offset))) return std::nullopt;
    }
    if (from.freq != to.frequency) {
        const std::vector<Uint8> silence(slice_bytes, from.format == AUDIO_U8 ? 0x80 : 0);
        const auto tail_frames =
            static_cast<std::size_t>(std::ceil(resampler_tail_seconds(from.freq, to.frequency) * from.freq));
        for (std::size_t fed = 0; fed < tail_frames && samples.size() < wanted; fed += slice_frames) {
            if (!put(silence.data(), silence.size())) return std::nullopt;
        }
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) return std::nullopt;
    return samples;
}

}  // namespace

std::optional<Samples> decode_wave(std::vector<std::uint8_t> bytes, AudioFormat format, const WaveLimits& limits) {
    if (format.frequency < static_cast<int>(k_min_wave_rate) || format.frequency > static_cast<int>(k_max_wave_rate) ||
        format.channels < 1 || format.channels > k_max_wave_channels) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(
        std::min({static_cast<std::uintmax_t>(bytes.size()), limits.max_file_bytes, std::uintmax_t{SDL_MAX_SINT32}})));

    // The header is judged before SDL builds anything from it. Rates far outside these make SDL 2.26's resampler
    // overflow (its padding is 512 times the rate, in an int, from about 4.19 MHz), and at a rate of a few hertz
    // the resampler's work for each input frame is enormous.
    const std::optional<WaveHeader> header = read_header(bytes);
    if (!header || header->channels < 1 || header->channels > k_max_wave_channels || header->rate < k_min_wave_rate ||
        header->rate > k_max_wave_rate) {
        return std::nullopt;
    }
    const std::optional<double> expansion = decoded_bytes_per_byte(*header);
    if (!expansion) return std::nullopt;

    // The frames kept: no longer than the limit, and no more than fit in max_sound_bytes once converted.
    const double output_frame_bytes = static_cast<double>(format.channels) * sizeof(std::int16_t);
    const double kept_seconds =
        std::max(0.0, std::min(limits.max_seconds,
                               static_cast<double>(limits.max_sound_bytes) / (output_frame_bytes * format.frequency)));
    const auto kept_frames = static_cast<std::size_t>(kept_seconds * header->rate);

    // SDL is shown no more data than decodes into max_sound_bytes, nor, where every frame takes the same bytes,
    // more than the frames kept: it allocates for all it is shown.
    std::size_t data_bytes = std::min(
        header->data_bytes, static_cast<std::size_t>(static_cast<double>(limits.max_sound_bytes) / *expansion));
    if (has_fixed_frame_size(*header)) {
        const std::size_t file_frame_bytes = header->channels * ((header->bits + 7u) / 8u);
        data_bytes = std::min(data_bytes, kept_frames * file_frame_bytes);
    }

    // SDL allocates for the length the chunks claim before it reads them, so the claims are made true: the data
    // chunk holds what was cut, and the file ends with it. A cut in the data ends it at its last whole block,
    // whatever the environment asks of SDL.
    const std::size_t end = header->data_offset + data_bytes;
    put_le32(bytes.data() + header->data_offset - 4, static_cast<std::uint32_t>(data_bytes));
    put_le32(bytes.data() + 4, static_cast<std::uint32_t>(end - 8));
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropblock", SDL_HINT_OVERRIDE);
    SDL_AudioSpec layout{};
    Uint8* raw = nullptr;
    Uint32 raw_bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(end)), 1, &layout, &raw, &raw_bytes)) {
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, FreeWav> audio(raw);
    bytes = {};  // SDL has its own copy of the sound now

    // SDL must have read the header as it was judged.
    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(layout.format) / 8u * layout.channels;
    if (frame_bytes == 0 || layout.freq != static_cast<int>(header->rate) || layout.channels != header->channels ||
        raw_bytes > limits.max_sound_bytes) {
        return std::nullopt;
    }
    const std::size_t frames = std::min(raw_bytes / frame_bytes, kept_frames);
    if (frames == 0) return std::nullopt;
    tame_float_samples(audio.get(), frames * frame_bytes, layout.format);

    std::optional<Samples> samples = convert(audio.get(), frames, layout, format);
    if (!samples || samples->empty()) return std::nullopt;
    return samples;
}

std::optional<Samples> read_wave_file(const fs::path& file, AudioFormat format, const WaveLimits& limits) {
    std::optional<std::vector<std::uint8_t>> bytes = platform::read_regular_file(file, limits.max_file_bytes);
    if (!bytes) return std::nullopt;
    return decode_wave(std::move(*bytes), format, limits);
}

}  // namespace sound
