#!/usr/bin/env bash
# A long-session soak: the bot plays STAGES stages headless from the menu, losing some on purpose
# and then continuing, replaying or restarting, skipping when offered and closing every ad. The
# stages are shared among JOBS game processes (half of them in hold mode), each a session of its
# own on a data folder of its own; the totals, crashes, memory at the start and the end of every
# session and the error lines of their game.log files are printed at the end.
# Usage: scripts/soak.sh [STAGES] [JOBS] [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stages=${1:-10000}
jobs=${2:-4}
out=${3:-$root/build/soak}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
rm -rf "$out"
mkdir -p "$out"
start=$(date +%s)
pids=()
for ((job = 0; job < jobs; ++job)); do
    share=$(( stages / jobs + (job < stages % jobs ? 1 : 0) ))
    mode=$([ $((job % 2)) -eq 0 ] && echo swipe || echo hold)
    mkdir -p "$out/$job"
    "$root/build/release/src/app/game" --soak "$share" --autoplay "$mode" --seed $((job + 1)) \
        --data-dir "$out/$job/data" >"$out/$job/progress.txt" 2>"$out/$job/stderr.txt" &
    pids+=($!)
done
statuses=()
for pid in "${pids[@]}"; do
    status=0
    wait "$pid" || status=$?
    statuses+=("$status")
done
echo "soak: $(( $(date +%s) - start )) s, $jobs sessions on $(nproc) cores"
python3 - "$out" "${statuses[@]}" <<'EOF'
import json, pathlib, sys
out = pathlib.Path(sys.argv[1])
statuses = [int(s) for s in sys.argv[2:]]
keys = ["stages", "won", "deaths", "continues", "replays", "restarts", "skips", "adsClosed"]
totals = dict.fromkeys(keys, 0)
crashes = 0
errors = 0
for job, status in enumerate(statuses):
    folder = out / str(job)
    lines = (folder / "progress.txt").read_text().splitlines()
    figures = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
    # Exit 0: the session ran its course; 1: the bot reported a fault; anything else: a crash.
    if status not in (0, 1) or figures is None:
        crashes += 1
        print(f"session {job}: crashed (exit status {status})")
        continue
    for key in keys:
        totals[key] += figures[key]
    memory = figures["memory"]
    logged = figures["errorLines"]
    errors += logged
    first = memory[1] if len(memory) > 1 else memory[0]
    print(f"session {job}: {figures['stages']} stages to level {figures['highestLevel']}; "
          f"rss {memory[0]['rssKb']} kB at the start, {first['rssKb']} kB after the first "
          f"report, {memory[-1]['rssKb']} kB at the end (peak {memory[-1]['peakKb']}); heap in "
          f"use {first['heapInUseKb']} kB after the first report, {memory[-1]['heapInUseKb']} kB "
          f"at the end; {logged} error lines logged"
          + (f"; stopped: {figures['failure']}" if "failure" in figures else ""))
    for text in figures["errors"]:
        print(f"  error: {text}")
print("totals: " + ", ".join(f"{totals[k]} {k}" for k in keys))
print(f"crashes: {crashes}; error lines: {errors}")
sys.exit(0 if crashes == 0 and all(s == 0 for s in statuses) else 1)
EOF
