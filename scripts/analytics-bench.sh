#!/usr/bin/env bash
# The level-100 frame p99 and peak RSS with the analytics delivery off and on (a collector on
# loopback taking a backlog of queued events during the run), in alternating pairs under Xvfb.
#   scripts/analytics-bench.sh [--pairs N] [--frames N] [--level N] [--backlog N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target game collector --parallel 6 >/dev/null
build="$root/build/release"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 \
    "$root/bench/platform/services/analytics_pairs.py" --game "$build/src/app/game" \
    --collector "$build/src/collector/collector" "$@"
