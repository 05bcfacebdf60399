# The fuzz targets' build for this machine: clang, whose libFuzzer they use, with AddressSanitizer,
# UndefinedBehaviorSanitizer (every finding ends the run) and libFuzzer's coverage in everything compiled, the
# libraries that scripts/cross-deps builds with it included. The targets link libFuzzer itself (-fsanitize=fuzzer).
#   cmake -S tests/fuzz -B build-fuzz -DKORVANE_DEPS=<prefix>   (tests/fuzz uses this file unless told another)
# KORVANE_DEPS is the prefix that `scripts/cross-deps fuzz` built SDL2 and FreeType into.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

set(korvane_fuzz_flags "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link")
string(APPEND korvane_fuzz_flags " -fno-omit-frame-pointer -g")
# The libraries are C, the targets C++. FreeType copies zero bytes from a null pointer where a CFF face names
# itself with an empty string, which UBSan's nonnull check stops at though nothing is read; left on, it ends every
# run within a minute and the fuzzing gets no further into the faces.
set(CMAKE_C_FLAGS_INIT "${korvane_fuzz_flags} -fno-sanitize=nonnull-attribute")
set(CMAKE_CXX_FLAGS_INIT "${korvane_fuzz_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fsanitize=address,undefined")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fsanitize=address,undefined")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_DEPS)
if(KORVANE_DEPS)
  list(PREPEND CMAKE_PREFIX_PATH ${KORVANE_DEPS})
endif()
