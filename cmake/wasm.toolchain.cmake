# Building for the browser (WebAssembly) with Debian's emscripten, with plain cmake (emcmake would set its own
# test emulator over the tests' environment):
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm.toolchain.cmake -DKORVANE_DEPS=<prefix>
# KORVANE_DEPS is the prefix that scripts/cross-deps built SDL2, FreeType and GoogleTest into for this
# target; libraries, headers and CMake packages are looked for there and in emscripten's own sysroot, never in
# this machine's.
if(NOT DEFINED ENV{EMSCRIPTEN_ROOT})
  set(ENV{EMSCRIPTEN_ROOT} /usr/share/emscripten)
endif()
include($ENV{EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# KORVANE_DEPS comes first: emscripten's sysroot has a CMake package of SDL2 of its own, which would fetch
# emscripten's port of SDL.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_DEPS)
if(KORVANE_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${KORVANE_DEPS})
endif()

# C++ exceptions are caught (emscripten only lets them end the program by default): the game's quit and its
# runtime errors are exceptions, and so are GoogleTest's reports of them.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
