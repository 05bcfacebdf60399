// sndPlaySoundA: the file's sound, or the default chime, played on the audio device.

#include "forms/sound/sound.h"

#include "forms/sound/audio_device.h"
#include "forms/sound/default_sound.h"
#include "forms/sound/path_mapping.h"
#include "forms/sound/wave_file.h"

namespace sound {

namespace {

// One player for the process, as the system has one device. The game plays its one sound from the event loop's
// thread.
SoundPlayer& system_player() {
    static SoundPlayer player;
    return player;
}

}  // namespace

SoundPlayer::SoundPlayer(ThreadStarter start_thread)
    : device_(std::make_unique<AudioDevice>(std::move(start_thread))) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::left_behind() const { return device_->left_behind(); }

std::int32_t SoundPlayer::play(const char* path, std::uint32_t flags, const SoundFolders& folders) {
    return play_file(path, flags, [&](const char* name) { return system_sound_file(name, folders); });
}

std::int32_t SoundPlayer::play_on_drive(const char* path, std::uint32_t flags, const std::filesystem::path& drive_root,
                                        const SoundFolders& folders) {
    return play_file(path, flags, [&](const char* name) { return find_sound_file(name, drive_root, folders); });
}

// The file is looked for only once the device is open: with no device, nothing is read.
std::int32_t SoundPlayer::play_file(const char* path, std::uint32_t flags, const FileFinder& find_file) {
    if (flags != SND_SYNC) return 0;
    if (path == nullptr) return 1;
    if (!device_->open()) return 0;

    std::optional<Samples> samples;
    if (const std::optional<std::filesystem::path> file = find_file(path)) {
        samples = read_wave_file(*file, device_->format(), {k_max_file_bytes, k_max_seconds});
    }
    std::shared_ptr<SampleSource> sound;
    if (samples) sound = std::make_shared<SamplesSource>(std::move(*samples), device_->format());
    else sound = std::make_shared<Chime>(device_->format());
    return device_->play(std::move(sound)) ? 1 : 0;
}

bool audio_left_behind() { return system_player().left_behind(); }

std::int32_t play_sound_on_drive(const char* path, std::uint32_t flags, const std::filesystem::path& drive_root,
                                 const SoundFolders& folders) {
    return system_player().play_on_drive(path, flags, drive_root, folders);
}

std::int32_t play_sound(const char* path, std::uint32_t flags, const SoundFolders& folders) {
    return system_player().play(path, flags, folders);
}

std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags) { return system_player().play(path, flags); }

}  // namespace sound
