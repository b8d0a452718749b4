#!/usr/bin/env bash
# Proves every generated stage beatable: the autoplay bot plays levels 1-200, stages 1-3, in both
# input modes, and the narrowest and median safe windows per level are drawn for a designer.
# Usage: scripts/fairness.sh [OUTPUT_DIR] [extra game switches, e.g. --levels 1-20]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fairness}
shift || true
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
mkdir -p "$out"
start=$(date +%s)
"$root/build/release/src/app/game" --autoplay-report "$out/fairness.jsonl" \
    --levels 1-200 --stages 1-3 --modes swipe,hold "$@"
echo "sweep: $(( $(date +%s) - start )) s on $(nproc) cores"
python3 "$root/scripts/fairness-svg.py" "$out/fairness.jsonl" "$out/fairness.svg"
echo "wrote $out/fairness.jsonl and $out/fairness.svg"
