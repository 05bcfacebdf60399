#pragma once
// The stand-in for the system's sndPlaySoundA: plays a wave file on SDL audio.
//
// SDL's audio subsystem is started at the first call, not at start-up; the device is opened for each sound and
// closed when a synchronous one has ended. The path is a Windows path, mapped to this file system by
// map_drive_path. The file is read by SDL's wave loader (PCM of 8 to 32 bits, float, A-law, mu-law and ADPCM, up
// to eight channels) and converted to the device's format. A file that is missing, empty, not a wave file or
// otherwise cannot be played gives the built-in default sound instead: a short two-note chime, synthesised in
// code. With no audio device the call returns false at once, without reading the file.
//
// Limits, so that a damaged or lying file cannot hang the caller or exhaust memory: at most k_max_file_bytes of
// a file are read, only sounds of 1 to 8 channels at 1,000 to 384,000 Hz are played, and at most k_max_seconds
// of a sound, or as much as fits in 32 MiB decoded and converted, whichever is shorter; a longer sound is cut
// there. A synchronous call returns at the latest a second after the sound's length, even when the device
// stalls.
//
// Flags, as on Windows:
//   SND_SYNC (0)       play and return when the sound has ended (the game uses only this);
//   SND_ASYNC (1)      start the sound and return at once; it plays on while the program runs;
//   SND_NODEFAULT (2)  when the file cannot be played, play nothing and return false;
//   SND_NOSTOP (16)    when a sound is still playing, leave it and return false.
// Every call that plays stops the sound that was playing. A null path stops the sound that is playing and
// returns true. Other flags (memory images, looping, aliases) are not supported: the call plays nothing and
// returns false.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace sound {

inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_NOSTOP = 0x0010;

inline constexpr std::uintmax_t k_max_file_bytes = 32u * 1024u * 1024u;
inline constexpr double k_max_seconds = 60.0;

// Returns true (non-zero) when a sound, the file's or the default one, was played (or, with SND_ASYNC, started).
std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags);

// True once a sound's device would not close and was left to a thread of its own: SDL's shutdown would wait on
// that thread for ever, so the program must end by _exit (after flushing its own standard streams: a device's file may be locked for
// ever), not by exit or SDL_Quit.
bool audio_left_behind();

// The file a Windows path names on this system. Bytes above 127 are read in the Windows-1252 code page.
//   "c:\dir\file.wav"  the drive is the root (or `root` when given), whatever its letter: there is one file system;
//   "\dir\file.wav"    the root too;
//   "dir\file.wav"     relative to the current directory, as is "c:dir\file.wav";
//   "\\server\share"   network and device paths name nothing here.
// Backslashes and slashes both separate; "." and ".." are resolved by name first, as Windows does, and ".." stops
// at the root. Each remaining component is matched against what exists, an exact match first, otherwise without
// regard to the case of ASCII letters (the first in byte order when several differ only in case). nullopt when
// a component matches nothing, or the path names nothing.
std::optional<std::filesystem::path> map_drive_path(std::string_view windows_path,
                                                    const std::filesystem::path& root = "/");

}  // namespace sound
