#pragma once
// sndPlaySoundA run in a child process of its own, on SDL's disk audio driver, so that what it played can be read
// back from a file, and so that SDL's process-wide audio state and environment never leak from one case to
// another. The child has a watchdog: a call that hangs ends in SIGALRM, not in a stuck test.

#include "forms/sound/audio_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sound_test {

struct PlayCall {
    std::optional<std::string> path;  // nullopt: a null path
    std::uint32_t flags = 0;
};

struct ChildAudio {
    std::string driver = "disk";
    // Milliseconds the disk driver waits for each buffer it writes; nullopt plays in real time. One millisecond
    // for a 23 ms buffer plays about twenty times faster than real time.
    std::optional<int> disk_delay_ms = 1;
    unsigned watchdog_seconds = 30;
    bool exit_normally = false;  // std::exit, running the destructors, rather than _exit
    bool unprivileged = false;   // the child plays as a user who is not root (the work folder must be lent)
    // Where the disk driver writes in place of the capture file (a named pipe that is never read, say); nothing
    // is captured then.
    std::optional<std::filesystem::path> device_file;
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child as well
};

struct PlayRun {
    bool exited = false;  // ended by exit, with `exit_status`; otherwise killed by `signal`
    int exit_status = -1;
    int signal = 0;
    std::vector<std::int32_t> results;           // each call's result, in order
    std::vector<std::uintmax_t> captured_bytes;  // the capture file's size as each call returned
    bool captured = false;                       // whether the disk driver made a capture file at all
    sound::Samples capture;                      // everything the device played, in k_preferred_format
    std::string standard_error;                  // what the child wrote there
};

PlayRun play_in_child(const std::filesystem::path& work_dir, const std::vector<PlayCall>& calls,
                      const ChildAudio& audio = {});

}  // namespace sound_test
