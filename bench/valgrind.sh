#!/usr/bin/env bash
# Memcheck over the reliability tests: every screen size, the tiny screens and the soak of 1,000 games. The run
# passes only with no memory error and no definite or indirect leak. Three to four minutes.
#   bench/valgrind.sh [build-dir]      (default build, the directory ./test uses)
# For a quicker look, run the test program yourself with fewer games, for example:
#   KORVANE_SOAK_GAMES=20 valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
#     build/tests/reliability/korvane_reliability_tests --gtest_filter='Soak.*'
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps test

build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvane_reliability_tests
# A sanitizer build registers no memcheck test; finding none is a failure, not a pass.
ctest --test-dir "$build" -C valgrind -L valgrind --no-tests=error --output-on-failure
