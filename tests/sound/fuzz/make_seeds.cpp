// Writes the fuzz target's seeds: a short honest file of every encoding SDL decodes, one file each.
//   make_seeds DIR

#include "tests/sound/wave_builder.h"

#include <cstdio>
#include <filesystem>

using namespace sound_test;

// Exits with 2 on a wrong argument count, before anything is created; a directory that already
// exists is accepted.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto seed = [&](const char* name, const Bytes& bytes) { write_file(dir / name, bytes); };
    // Keeps the seeds small for the fuzzer to mutate: the largest sine seed, 960 frames of two
    // 4-byte channels at 96,000 Hz, holds 7,680 bytes of samples.
    constexpr double k_seconds = 0.01;
    seed("pcm8.wav", sine_wave(wave_format(11025, 1, 8), k_seconds, 440));
    seed("pcm16.wav", sine_wave(wave_format(22050, 2, 16), k_seconds, 440));
    seed("pcm24.wav", sine_wave(wave_format(48000, 1, 24), k_seconds, 440));
    seed("pcm32.wav", sine_wave(wave_format(8000, 3, 32), k_seconds, 440));
    // The fourth argument is the wave format tag: 3 for float, 6 for A-law, 7 for mu-law.
    seed("float32.wav", sine_wave(wave_format(44100, 1, 32, 3), k_seconds, 440));
    seed("alaw.wav", sine_wave(wave_format(8000, 1, 8, 6), k_seconds, 440));
    seed("mulaw.wav", sine_wave(wave_format(8000, 2, 8, 7), k_seconds, 440));
    // 0x11 and 2 are the format tags of IMA and MS ADPCM.
    seed("ima_adpcm.wav", adpcm_wave(0x11, 2, 22050, 2));
    seed("ms_adpcm.wav", adpcm_wave(2, 1, 11025, 2));
    seed("extensible_pcm16.wav", extensible_sine_wave(wave_format(44100, 6, 16), k_seconds, 440));
    seed("extensible_float.wav", extensible_sine_wave(wave_format(96000, 2, 32, 3), k_seconds, 440));
    return 0;
}
