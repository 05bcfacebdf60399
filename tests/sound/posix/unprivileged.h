#pragma once
// Cases about files that only their owner may read must run as somebody who is not their owner. A test run as
// root (as CI runs) reads every file, so there the case runs in a child process that first becomes the
// unprivileged user "nobody". POSIX only.

#include <filesystem>
#include <functional>

namespace sound_test {

// Lets the unprivileged user into `dir` (and write there): as root, hands it to that user. Otherwise it is
// already the running user's.
void lend_to_unprivileged(const std::filesystem::path& dir);

// In a child process: gives up root, if it is root, for good. Ends the process with status 125 where it cannot.
void become_unprivileged();

// Runs `body` in a child process that has become unprivileged, and returns the status it exited with.
int exit_status_unprivileged(const std::function<int()>& body);

}  // namespace sound_test
