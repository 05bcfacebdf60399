// sndPlaySoundA: the file's sound, or the default chime, played on the audio device.

#include "sound.h"

#include "audio_device.h"
#include "default_sound.h"
#include "path_mapping.h"
#include "wave_file.h"

namespace sound {

namespace {

// One device for the process, as the system has. The game plays its one sound from the event loop's thread.
AudioDevice device;


// The file is looked for only once the device is open: with no device, nothing is read.
template <typename FindFile>
std::int32_t play_sound_file(const char* path, std::uint32_t flags, FindFile find_file) {
    if (flags != SND_SYNC) return 0;
    if (path == nullptr) return 1;
    if (!device.open()) return 0;

    std::optional<Samples> samples;
    if (const std::optional<std::filesystem::path> file = find_file(path)) {
        samples = read_wave_file(*file, device.format(), {k_max_file_bytes, k_max_seconds});
    }
    if (samples) {
        SamplesSource source(*samples, device.format());
        return device.play(source) ? 1 : 0;
    }
    Chime chime(device.format());
    return device.play(chime) ? 1 : 0;
}

}  // namespace

bool audio_left_behind() { return device.left_behind(); }

std::int32_t play_sound_on_drive(const char* path, std::uint32_t flags, const std::filesystem::path& drive_root) {
    return play_sound_file(path, flags, [&](const char* name) { return map_drive_path(name, drive_root); });
}

std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags) {
    return play_sound_file(path, flags, [](const char* name) { return system_sound_file(name); });
}

}  // namespace sound
