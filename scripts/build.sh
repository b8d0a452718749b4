#!/usr/bin/env bash
# Configures and builds one CMake preset (release by default); further arguments go to the build
# (e.g. --target game). BUILD_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "${BUILD_JOBS:-$(nproc)}" "$@"
