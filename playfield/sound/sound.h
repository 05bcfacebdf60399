#pragma once
// The stand-in for the system's sndPlaySoundA: plays a wave file on SDL audio. The audio is opened at the first
// call, not at start-up. A drive path such as "c:\dir\file.wav" names /dir/file.wav, each component matched
// without regard to case. Flags 0 plays synchronously. A file that is missing or cannot be decoded plays the
// built-in default sound, a short synthesised chime; with no audio device the call returns false at once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace sound {

// Returns true (non-zero) when a sound, the file's or the default one, was played.
std::int32_t sndPlaySoundA(const char* path, std::uint32_t flags);

// The file a Windows path names on this system: the drive is the root (or `root` when given), each backslash a
// separator, each component matched without regard to case against what exists. nullopt when nothing matches.
std::optional<std::filesystem::path> map_drive_path(std::string_view windows_path,
                                                    const std::filesystem::path& root = "/");

}  // namespace sound
