#!/usr/bin/env bash
# Configures and builds into ./build (the preset "linux": Ninja, RelWithDebInfo); arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset linux "$@"
cmake --build --preset linux --parallel
