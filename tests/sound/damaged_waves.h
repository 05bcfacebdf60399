#pragma once
// Files that stand where a wave file should be and are damaged, lying or not files at all. Each must give either
// its own sound (the 440 Hz tone it holds, for as long as the data it really has) or the default sound.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sound_test {

enum class Heard {
    Default,       // nothing playable: the default sound
    Own,           // the file's own tone
    OwnOrDefault,  // either is sound behaviour; the decoder may go either way
};

inline constexpr double k_damaged_tone_hz = 440;

struct DamagedWave {
    std::string name;
    std::function<void(const std::filesystem::path& file)> make;
    Heard heard;
    double own_seconds = 0;           // how much tone the file really holds
    bool needs_unprivileged = false;  // to be read by a user who is not root, who reads any file
};

// Files of every platform.
std::vector<DamagedWave> damaged_waves();

// A named pipe and a file without read permission (unreadable_files.cpp): POSIX only.
std::vector<DamagedWave> unreadable_files();

inline void PrintTo(const DamagedWave& damaged, std::ostream* out) { *out << damaged.name; }

}  // namespace sound_test
