# Cross-building for 64-bit Windows with Debian's mingw-w64, its posix threading variant (std::thread and the
# other C++ threads are winpthreads').
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86_64.toolchain.cmake -DKORVANE_DEPS=<prefix>
# KORVANE_DEPS is the prefix that scripts/cross-deps built SDL2, FreeType and GoogleTest into for this
# target; libraries, headers and CMake packages are looked for there and in mingw-w64's own tree, never in this
# machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvane_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${korvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${korvane_mingw}-windres)
set(CMAKE_OBJDUMP ${korvane_mingw}-objdump CACHE FILEPATH "objdump for the target's binaries")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${korvane_mingw} ${KORVANE_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs and DLLs without the link's time in them (the PE header's and the export table's stamps are 0): the
# same sources make the same files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
