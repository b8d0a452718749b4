#!/usr/bin/env bash
# Kills the collector 20 times and the game 20 times while real game sessions (the bot's soaks,
# four installs at once) send beside a load run on loopback, then counts by ids that every event
# the games queued is in the store exactly once. Takes about two minutes; not in the test command.
#   scripts/analytics-soak.sh [--kills N] [--installs N] [--load-rate EVENTS_PER_S] [--seed N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target game collector collector-load --parallel 6 >/dev/null
build="$root/build/release"
exec python3 "$root/bench/platform/services/analytics_soak.py" --game "$build/src/app/game" \
    --collector "$build/src/collector/collector" --load "$build/src/collector/collector-load" \
    --assets "$root/assets" "$@"
