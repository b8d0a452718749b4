#!/usr/bin/env bash
# Measures the collector under load: starts one in a fresh folder pinned to two cores (the rate
# limits raised, since every virtual install sends from this one address), plays virtual
# installs against it from other cores, prints events/s, latency p50/p99, errors and the
# collector's CPU time per million events, with the machine's load.
#   scripts/collector-load.sh [--collector-cpus 0,1] [--load-cpus 2-5] [collector-load switches]
# e.g. --rate 50000 --seconds 20 --gzip; `collector-load --help` lists them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
collectorCpus=0,1
loadCpus=2-5
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --collector-cpus) collectorCpus=$2; shift 2 ;;
        --load-cpus) loadCpus=$2; shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done

"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target collector collector-load --parallel "$(nproc)" >/dev/null
bin="$root/build/release/src/collector"

dir=$(mktemp -d)
log="$dir/collector.log"
taskset -c "$collectorCpus" "$bin/collector" --dir "$dir/store" --port 0 \
    --install-rate 1000000 --address-rate 1000000000 2>"$log" &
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

echo "collector on cores $collectorCpus, load generator on cores $loadCpus"
status=0
taskset -c "$loadCpus" "$bin/collector-load" --port "$port" --key-file "$dir/store/build-keys" \
    --collector-pid "$collector" "${args[@]}" || status=$?
echo "uptime: $(uptime)"
exit $status
