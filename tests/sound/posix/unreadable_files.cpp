/*
 * Supplies wave files that cannot be read, each as a function that makes the file at the path it
 * is given, so that nothing touches the disk until a test calls it.
 */
#include "tests/sound/damaged_waves.h"

#include "tests/sound/wave_builder.h"

#include <stdexcept>

#include <sys/stat.h>

namespace sound_test {

std::vector<DamagedWave> unreadable_files() {
    const Bytes honest = wave_bytes(WaveHeader{}, sine_data(WaveHeader{}, 0.2, k_damaged_tone_hz));
    std::vector<DamagedWave> cases;
    // Opening a named pipe for reading waits for a writer that never comes.
    cases.push_back({"NamedPipe",
                     [](const std::filesystem::path& file) {
                         if (::mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
                     },
                     Heard::Default});
    // The bytes are captured by value because the function runs after this one has returned.
    cases.push_back({"WithoutReadPermission",
                     [honest](const std::filesystem::path& file) {
                         // Written before the permissions go: an owner other than root could not
                         // open it afterwards.
                         write_file(file, honest);
                         std::filesystem::permissions(file, std::filesystem::perms::none);
                     },
                     Heard::Default, 0, true});
    return cases;
}

}  // namespace sound_test
