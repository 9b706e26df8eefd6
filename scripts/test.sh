#!/usr/bin/env bash
# Builds everything and runs every test program on the offscreen platform; then builds the suite
# again with AddressSanitizer and UndefinedBehaviorSanitizer (folder build-sanitize) and runs it
# there. Between the two, the standard-library layers and their tests are built as Windows programs
# with MinGW-w64 (folder build-win) and run under Wine. Arguments go to cmake (through
# scripts/build.sh), e.g. -DVEXLO_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh "$@"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 900

# Wine's folder lies in build-win (made by the first test), no display is needed.
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64
cmake --preset mingw-layers "$@"
cmake --build --preset mingw-layers --parallel
ctest --test-dir build-win --output-on-failure --parallel "$(nproc)" --timeout 900

cmake --preset linux-sanitize "$@"
cmake --build --preset linux-sanitize --parallel
# Leaks count as failures except those of the libraries named, with reasons, in the suppressions.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 900
