/*
 * Points the standard error descriptor at /dev/null and keeps a duplicate to restore on
 * destruction.
 */
#include "forms/platform/quiet_standard_error.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a duplicate to restore from, standard error is left as it is.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace platform
