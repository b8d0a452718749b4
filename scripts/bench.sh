#!/usr/bin/env bash
# Builds the release preset and prints the performance table: the windowed game against the bare
# SDL2 + OpenGL window, side by side in alternating pairs under one Xvfb server.
# Usage: scripts/bench.sh [--pairs N] [--frames N] [--levels 1,12,100,200] [--load N]
#   --load N runs N busy processes beside the measurements (the "machine is busy" case).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --parallel 6 >/dev/null
build="$root/build/release"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$root/bench/platform/runtime/bench_pairs.py" \
    --game "$build/src/app/game" --bare "$build/bench/platform/runtime/bare_gl_window" \
    --assets "$root/assets" "$@"
