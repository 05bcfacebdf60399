/*
 * Hands free heap memory back to the system, under glibc only.
 */
#include "release_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void release_free_memory() {
#if defined(__GLIBC__)
    // Zero keeps no extra slack at the heap's top.
    malloc_trim(0);
#endif
}

}  // namespace platform
