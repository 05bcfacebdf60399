// Writes the wave target's seeds: a short honest file of every encoding SDL decodes, one file each, after the byte
// that picks the device's format (wave_file_fuzz.cpp), a different device for each.
//   make_wave_seeds DIR

#include "tests/sound/wave_builder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

using namespace sound_test;

namespace {

// The device byte: bits 0 to 2 pick the rate (8000, 11025, 16000, 22050, 44100, 48000, 96000, 192000 Hz), bits 3 to
// 5 the channels less one.
constexpr std::uint8_t device(unsigned rate_index, unsigned channels) {
    return static_cast<std::uint8_t>(rate_index | (channels - 1) << 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wave_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto seed = [&](const char* name, std::uint8_t device_byte, Bytes bytes) {
        bytes.insert(bytes.begin(), device_byte);
        write_file(dir / name, bytes);
    };
    constexpr double k_seconds = 0.01;
    seed("pcm8.wav", device(4, 2), sine_wave(wave_format(11025, 1, 8), k_seconds, 440));
    seed("pcm16.wav", device(5, 2), sine_wave(wave_format(22050, 2, 16), k_seconds, 440));
    seed("pcm24.wav", device(0, 1), sine_wave(wave_format(48000, 1, 24), k_seconds, 440));
    seed("pcm32.wav", device(6, 6), sine_wave(wave_format(8000, 3, 32), k_seconds, 440));
    seed("float32.wav", device(3, 8), sine_wave(wave_format(44100, 1, 32, 3), k_seconds, 440));
    seed("alaw.wav", device(1, 1), sine_wave(wave_format(8000, 1, 8, 6), k_seconds, 440));
    seed("mulaw.wav", device(7, 2), sine_wave(wave_format(8000, 2, 8, 7), k_seconds, 440));
    seed("ima_adpcm.wav", device(4, 4), adpcm_wave(0x11, 2, 22050, 2));
    seed("ms_adpcm.wav", device(2, 3), adpcm_wave(2, 1, 11025, 2));
    seed("extensible_pcm16.wav", device(5, 8), extensible_sine_wave(wave_format(44100, 6, 16), k_seconds, 440));
    seed("extensible_float.wav", device(6, 2), extensible_sine_wave(wave_format(96000, 2, 32, 3), k_seconds, 440));
    return 0;
}
