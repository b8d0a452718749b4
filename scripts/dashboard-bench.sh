#!/usr/bin/env bash
# Times the dashboard's answer on a store of EVENTS events (1,000,000 by default): starts a
# collector in a fresh folder, fills it through POST /v1/events with made-up players and prints
# how long GET /v1/dashboard takes, over all events, one build and two days.
# Usage: scripts/dashboard-bench.sh [EVENTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
events=${1:-1000000}

"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target collector --parallel 6 >/dev/null
bin="$root/build/release/src/collector"

dir=$(mktemp -d)
log="$dir/collector.log"
"$bin/collector" --dir "$dir/store" --port 0 --install-rate 1000000 \
    --address-rate 1000000000 2>"$log" &
collector=$!
trap 'kill "$collector" 2>/dev/null; wait "$collector" 2>/dev/null; rm -rf "$dir"' EXIT

port=
for _ in $(seq 100); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log")
    [ -n "$port" ] && break
    kill -0 "$collector" 2>/dev/null || { cat "$log"; exit 1; }
    sleep 0.1
done
[ -n "$port" ] || { echo "the collector did not start:"; cat "$log"; exit 1; }

key=$(awk 'NR == 1 { print $1 }' "$dir/store/build-keys")
node "$root/scripts/dashboard-bench.mjs" "http://127.0.0.1:$port" "$key" \
    "$(cat "$dir/store/admin-token")" "$events"
echo "store: $(du -h "$dir/store/events.sqlite" | cut -f1); uptime: $(uptime)"
