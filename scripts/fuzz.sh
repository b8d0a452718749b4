#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs every one of them for SECONDS (default 600), all
# at once, from its checked-in seeds and the corpus earlier runs left in build/fuzz. Prints each
# target's executions and the crashes it found; exits 1 when any target crashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found; no fuzz targets to run"
    exit 0
fi
"$root/scripts/install-deps.sh"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" --target fuzz_targets

export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
logs="$root/build/fuzz/fuzz-logs"
artifacts="$root/build/fuzz/fuzz-crashes"
mkdir -p "$logs" "$artifacts"
pids=()
names=()
while read -r binary dictionary seeds corpus; do
    name=$(basename "$binary")
    names+=("$name")
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" -dict="$dictionary" "$corpus" "$seeds" \
        >"$logs/$name.log" 2>&1 &
    pids+=($!)
done <"$root/build/fuzz/fuzz-targets.txt"

failed=0
for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    log="$logs/${names[$i]}.log"
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    if [ "$status" -eq 0 ]; then
        echo "${names[$i]}: $runs executions in ${seconds} s ($rate/s), no crash"
    else
        failed=1
        echo "${names[$i]}: CRASH after $runs executions (exit $status); see $log and $artifacts"
    fi
done
exit "$failed"
