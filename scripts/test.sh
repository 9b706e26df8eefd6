#!/usr/bin/env bash
# Builds everything and runs every test program on the offscreen platform. Arguments go to cmake
# (through scripts/build.sh), e.g. -DVEXLO_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh "$@"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 900
