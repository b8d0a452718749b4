#!/usr/bin/env bash
# Builds the release preset and prints the frame pacing and energy table: the windowed game
# against the bare SDL2 + OpenGL window and LÖVE (Debian's love, installed here when missing),
# side by side in alternating rounds under one Xvfb, each pinned to the same cores. Xvfb runs on
# those cores too, since it copies every presented frame, and Mesa's software rasteriser gets one
# thread a core (LP_NUM_THREADS, unless set).
# Usage: scripts/pacing-bench.sh [--rounds N] [--cpus 0-3] [--sizes 540x960,1080x1920] [--level N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v love >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends love >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release --parallel 6 >/dev/null
build="$root/build/release"
cpus=0-3
previous=""
for argument in "$@"; do
    case "$previous" in --cpus) cpus=$argument ;; esac
    case "$argument" in --cpus=*) cpus=${argument#--cpus=} ;; esac
    previous=$argument
done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-$(taskset -c "$cpus" nproc)}
exec taskset -c "$cpus" xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$root/bench/platform/runtime/pacing.py" \
    --game "$build/src/app/game" --bare "$build/bench/platform/runtime/bare_gl_window" \
    --love-dir "$root/bench/platform/runtime/love" "$@"
