#!/usr/bin/env bash
# Measures the windowed game against the bare SDL2 + OpenGL window, side by side in one run:
# start-up (main() to the first presented frame as each program reports it, and the wall time
# of a whole one-frame run, teardown included), mean frame time with vsync off, peak memory, and
# the size of the stripped game binary plus its assets.
# Usage: compare.sh BUILD_DIR [RUNS]   (SDL_VIDEODRIVER and SDL_AUDIODRIVER are taken as set)
set -euo pipefail
build=${1:?build folder, e.g. build/release}
runs=${2:-15}
root=$(cd "$(dirname "$0")/../../.." && pwd)
game="$build/src/app/game"
bare="$build/bench/platform/runtime/bare_gl_window"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Every run compiles its shaders afresh, as on a first start.
export MESA_SHADER_CACHE_DISABLE=true

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

for name in bare game; do
    if [ "$name" = bare ]; then cmd=("$bare"); else cmd=("$game" --data-dir "$data"); fi
    : >"$data/$name.runs"
    for _ in $(seq "$runs"); do
        /usr/bin/time -o "$data/time" -f "%e %M" "${cmd[@]}" --frames 1 --stats 2>/dev/null |
            sed -n 's/^first frame \([0-9.]*\) ms.*/\1/p' | tr '\n' ' ' >>"$data/$name.runs"
        cat "$data/time" >>"$data/$name.runs"
    done
    first=$(cut -d' ' -f1 "$data/$name.runs" | median)
    wall=$(cut -d' ' -f2 "$data/$name.runs" | median)
    peak=$(cut -d' ' -f3 "$data/$name.runs" | median)
    frame=$("${cmd[@]}" --frames 600 --no-vsync --stats 2>/dev/null | grep -o 'mean [0-9.]* ms')
    echo "$name: main() to first frame ${first} ms, one-frame run ${wall} s (medians of $runs)," \
        "peak RSS $((peak / 1024)) MB, frame time $frame"
done

strip -o "$data/game.stripped" "$game"
binary=$(stat -c %s "$data/game.stripped")
assets=$(du -sb "$root/assets" | cut -f1)
echo "size: stripped game $((binary / 1024)) KB + assets $((assets / 1024)) KB" \
    "= $(((binary + assets) / 1024)) KB"
