// sndPlaySoundA: the file's sound, or the default chime, played on the audio device.

#include "sound.h"

#include "audio_device.h"
#include "default_sound.h"
#include "wave_file.h"

#include <mutex>

namespace sound {

namespace {

constexpr std::uint32_t k_supported_flags = SND_ASYNC | SND_NODEFAULT | SND_NOSTOP;

std::optional<std::filesystem::path> sound_file(const char* path) {
#ifdef _WIN32
    return std::filesystem::path(path);
#else
    return map_drive_path(path);
#endif
}

// One device for the process, as the system has; calls from several threads take turns.
std::mutex turn;
AudioDevice device;

}  // namespace

bool audio_left_behind() {
    const std::lock_guard lock(turn);
    return device.left_behind();
}

std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags) {
    const std::lock_guard lock(turn);

    if ((flags & ~k_supported_flags) != 0) return 0;
    if (path == nullptr) {
        device.stop();
        return 1;
    }
    if ((flags & SND_NOSTOP) != 0 && device.playing()) return 0;
    if (!device.open()) return 0;

    std::optional<Samples> samples;
    if (const std::optional<std::filesystem::path> file = sound_file(path)) {
        samples = read_wave_file(*file, device.format(), {k_max_file_bytes, k_max_seconds});
    }
    if (!samples) {
        if ((flags & SND_NODEFAULT) != 0) {
            device.stop();
            return 0;
        }
        samples = default_sound(device.format());
    }
    return device.play(*samples, (flags & SND_ASYNC) == 0) ? 1 : 0;
}

}  // namespace sound
