#pragma once
// The stand-in for the system's sndPlaySoundA: plays a wave file on SDL audio.
//
// SDL's audio subsystem is started at the first call, not at start-up; the device is opened for each sound and
// closed when it has ended. The path is a Windows drive path: system_sound_file (path_mapping.h) finds its file on
// this file system, on the drive or, where the drive has none, by its name alone in the folders the caller
// names, and the platform's read_regular_file (forms/platform/regular_file.h) reads it. SDL's wave loader
// decodes it (PCM of 8 to 32 bits, float, A-law, mu-law and ADPCM, up to eight channels), and it is converted to
// the device's format. A file that is missing, empty, not a wave file or otherwise cannot be played gives the
// built-in default sound instead: a short two-note chime, synthesised in code. With no audio device the call
// returns false at once, without reading the file.
//
// Limits, so that a damaged or lying file cannot hang the caller or exhaust memory: at most k_max_file_bytes of
// a file are read, only sounds of 1 to 8 channels at 1,000 to 384,000 Hz are played, and at most k_max_seconds
// of a sound, or as much as fits in 32 MiB decoded and converted, whichever is shorter; a longer sound is cut
// there. A device that stalls cannot hold the caller: starting the audio and opening the device must end within
// 2 s, playing within a second past the sound's length, closing within half a second (audio_device.h). A step
// that does not is left behind on a thread of its own, and the call returns.
//
// The game passes no flags: SND_SYNC, play and return when the sound has ended. Any other flag (asynchronous
// play, memory images, looping, aliases) is not supported: the call plays nothing and returns false. A null path
// names no sound; nothing plays, and the call returns true, as on Windows, where it stops a sound that plays on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/sound/watchdog.h"

namespace sound {

class AudioDevice;

inline constexpr std::uint32_t SND_SYNC = 0x0000;

inline constexpr std::uintmax_t k_max_file_bytes = 32u * 1024u * 1024u;
inline constexpr double k_max_seconds = 60.0;

// Folders of sound files, looked in by a file's name, in order, for a file that the drive does not have.
using SoundFolders = std::vector<std::filesystem::path>;

// Plays sounds on the one audio device, as sndPlaySoundA does; its watchdog's thread is started by
// `start_thread`. Throws ThreadStartFailure when no thread can be started for the watchdog.
class SoundPlayer {
public:
    explicit SoundPlayer(ThreadStarter start_thread = start_system_thread);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    std::int32_t play(const char* path, std::uint32_t flags, const SoundFolders& folders = {});
    std::int32_t play_on_drive(const char* path, std::uint32_t flags, const std::filesystem::path& drive_root,
                               const SoundFolders& folders = {});
    bool left_behind() const;

private:
    using FileFinder = std::function<std::optional<std::filesystem::path>(const char* path)>;
    std::int32_t play_file(const char* path, std::uint32_t flags, const FileFinder& find_file);

    std::unique_ptr<AudioDevice> device_;
};

// Returns true (non-zero) when a sound, the file's or the default one, was played. The file is looked for on the
// drive only.
std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags);

// The same, with a file that the drive lacks looked for in `folders` as well.
std::int32_t play_sound(const char* path, std::uint32_t flags, const SoundFolders& folders);

// The same with the drive at `drive_root` in place of the file system's root: for a build of the game whose
// sounds stand in a folder of their own.
std::int32_t play_sound_on_drive(const char* path, std::uint32_t flags, const std::filesystem::path& drive_root,
                                 const SoundFolders& folders = {});

// True once a step of a sound's way to the device stalled and was left to a thread of its own: SDL's shutdown would
// wait on that thread for ever, so the program must end by _exit (after flushing its own standard streams: a device's
// file may be locked for ever), not by exit or SDL_Quit.
bool audio_left_behind();

}  // namespace sound
