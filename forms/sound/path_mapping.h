#pragma once
// Where a sound's Windows path is on this file system: the first of the two steps of finding a sound's file
// (the other, reading it, is forms/platform/regular_file.h). On Windows the path is a real one; elsewhere it is
// mapped, and a file that the drive lacks may stand in folders that the program names.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace sound {

// The file of a sound's drive path, looked for on the drive and then in folders of sound files.
//
// On the drive: "c:\dir\file.wav" is `drive_root`/dir/file.wav, whatever the drive's letter (there is one file
// system). Backslashes and slashes both separate, and empty components are skipped. Each component is matched
// against what exists: the exact name first, otherwise without regard to the case of ASCII letters (the first in
// byte order when several differ only in case). A component "." or ".." makes the path name nothing: a drive path
// never leaves its drive.
//
// Where the drive has no such file: in the first of `folders` that holds it, the entry named by the path's last
// component alone, matched as a component on the drive is. Only a file that is not there is looked for further:
// a file that is there but cannot be played is still the one found. nullopt when the path is not a drive path or
// leaves its drive, or when neither the drive nor a folder has the file. Throws std::bad_alloc when a folder
// cannot be listed for want of memory.
std::optional<std::filesystem::path> find_sound_file(std::string_view windows_path,
                                                     const std::filesystem::path& drive_root,
                                                     const std::vector<std::filesystem::path>& folders);

// The file that a sound's path names on the system the program runs on. On Windows it is the path itself: the
// text of an ANSI call, in the system's ANSI code page, made a wide path (nullopt when it is not text of that
// code page); the drive is real, and `folders` are not looked in. Elsewhere it is find_sound_file's file, with
// the drive at the root of the file system.
std::optional<std::filesystem::path> system_sound_file(std::string_view windows_path,
                                                       const std::vector<std::filesystem::path>& folders = {});

}  // namespace sound
