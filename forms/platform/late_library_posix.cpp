// Late libraries through the dynamic loader.

#include "forms/platform/late_library.h"

#include <dlfcn.h>

namespace platform {

// RTLD_LOCAL: the library's names serve only the lookups made through this object.
LateLibrary::LateLibrary(const char* file) : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {}

LateLibrary::~LateLibrary() {
    if (handle_) dlclose(handle_);
}

void* LateLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace platform
