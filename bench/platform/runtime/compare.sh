#!/usr/bin/env bash
# Measures the windowed game against the bare SDL2 + OpenGL window, side by side in one run:
# cold start to first presented frame (a run of one frame, wall time), mean frame time with
# vsync off, peak memory, and the size of the stripped game binary plus its assets.
# Usage: compare.sh BUILD_DIR [RUNS]   (SDL_VIDEODRIVER and SDL_AUDIODRIVER are taken as set)
set -euo pipefail
build=${1:?build folder, e.g. build/release}
runs=${2:-15}
root=$(cd "$(dirname "$0")/../../.." && pwd)
game="$build/src/app/game"
bare="$build/bench/platform/runtime/bare_gl_window"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export MESA_SHADER_CACHE_DISABLE=true

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
wall() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }

for name in bare game; do
    if [ "$name" = bare ]; then cmd=("$bare"); else cmd=("$game" --data-dir "$data"); fi
    : >"$data/$name.times"
    for _ in $(seq "$runs"); do wall "${cmd[@]}" --frames 1 >>"$data/$name.times"; done
    start=$(cut -d' ' -f1 "$data/$name.times" | median)
    peak=$(cut -d' ' -f2 "$data/$name.times" | median)
    frame=$("${cmd[@]}" --frames 600 --no-vsync --stats | grep -o 'mean [0-9.]* ms')
    echo "$name: start to first frame ${start} s (median of $runs), peak RSS $((peak / 1024)) MB," \
        "frame time $frame"
done

strip -o "$data/game.stripped" "$game"
binary=$(stat -c %s "$data/game.stripped")
assets=$(du -sb "$root/assets" | cut -f1)
echo "size: stripped game $((binary / 1024)) KB + assets $((assets / 1024)) KB" \
    "= $(((binary + assets) / 1024)) KB"
