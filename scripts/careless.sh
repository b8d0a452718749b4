#!/usr/bin/env bash
# The careless player for SECONDS (default 600): seeded sessions of random taps, double taps,
# swipes, holds and key presses over every screen, headless, the game's rules checked on every
# frame. JOBS processes (default 2) play seed ranges of their own; the recording of every session
# that broke a rule is kept in OUTPUT_DIR with the line that replays it, and the figures of all
# of them are printed at the end.
# Usage: scripts/careless.sh [SECONDS] [JOBS] [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
jobs=${2:-2}
out=${3:-$root/build/careless}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
export SDL_AUDIODRIVER=dummy
rm -rf "$out"
mkdir -p "$out"
pids=()
for ((job = 0; job < jobs; ++job)); do
    "$root/build/release/src/tools/careless/careless" --seconds "$seconds" \
        --seed $((job * 100000000 + 1)) --out "$out/faults" >"$out/$job.txt" 2>&1 &
    pids+=($!)
done
statuses=()
for pid in "${pids[@]}"; do
    status=0
    wait "$pid" || status=$?
    statuses+=("$status")
done
python3 - "$out" "${statuses[@]}" <<'PY'
import json, pathlib, sys
out = pathlib.Path(sys.argv[1])
statuses = [int(s) for s in sys.argv[2:]]
totals = {"sessions": 0, "frames": 0, "faults": 0}
screens = {}
crashes = 0
for job, status in enumerate(statuses):
    lines = (out / f"{job}.txt").read_text().splitlines()
    for line in lines:
        if not line.startswith("{"):
            print(line)
    figures = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
    # Exit 0: every rule held; 1: a rule broke; anything else: the player crashed the game.
    if status not in (0, 1) or figures is None:
        crashes += 1
        print(f"job {job}: crashed (exit status {status})")
        continue
    for key in totals:
        totals[key] += figures[key]
    for screen, frames in figures["screenFrames"].items():
        screens[screen] = screens.get(screen, 0) + frames
    print(f"job {job}: {figures['sessions']} sessions, {figures['frames']} frames in "
          f"{figures['seconds']:.0f} s, {figures['faults']} faults, peak {figures['peakKb']} kB")
print(f"careless: {totals['sessions']} sessions, {totals['frames']} frames, "
      f"{totals['faults']} faults, {crashes} crashes")
print("frames per screen: " + ", ".join(f"{k} {v}" for k, v in sorted(screens.items())))
sys.exit(0 if crashes == 0 and totals["faults"] == 0 else 1)
PY
