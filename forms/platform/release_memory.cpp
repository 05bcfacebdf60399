#include "forms/platform/release_memory.h"

#include <cstdlib>  // names the C library, so that __GLIBC__ is known below
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
