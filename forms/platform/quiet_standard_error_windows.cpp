#include "forms/platform/quiet_standard_error.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace platform {

// A program of the GUI subsystem may have no standard error at all (its descriptor is then negative): there is
// nothing to quiet.
QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    const int standard_error = _fileno(stderr);
    if (standard_error < 0) return;
    saved_ = _dup(standard_error);
    const int null = _open("NUL", _O_WRONLY);
    if (saved_ >= 0 && null >= 0) _dup2(null, standard_error);
    if (null >= 0) _close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    _dup2(saved_, _fileno(stderr));
    _close(saved_);
}

}  // namespace platform
