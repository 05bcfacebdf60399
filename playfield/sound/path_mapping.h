#pragma once
// Where a sound's Windows path is on this file system: the first of the two steps of finding a sound's file
// (the other, reading it, is playfield/platform/regular_file.h). On Windows the path is a real one; elsewhere it is mapped.

#include <filesystem>
#include <optional>
#include <string_view>

namespace sound {

// The file that a drive path names: "c:\dir\file.wav" is `drive_root`/dir/file.wav, whatever the drive's letter
// (there is one file system). Backslashes and slashes both separate, and empty components are skipped. Each
// component is matched against what exists: the exact name first, otherwise without regard to the case of ASCII
// letters (the first in byte order when several differ only in case). nullopt when the path is not a drive path,
// when a component is "." or ".." (a drive path never leaves its drive), or when a component matches nothing.
// Throws std::bad_alloc when a folder cannot be listed for want of memory.
std::optional<std::filesystem::path> map_drive_path(std::string_view windows_path,
                                                    const std::filesystem::path& drive_root = "/");

// The file that a sound's path names on the system the program runs on. On Windows it is the path itself: the
// text of an ANSI call, in the system's ANSI code page, made a wide path (nullopt when it is not text of that
// code page). Elsewhere it is map_drive_path's file, with the drive at the root of the file system.
std::optional<std::filesystem::path> system_sound_file(std::string_view windows_path);

}  // namespace sound
