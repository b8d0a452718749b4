#!/usr/bin/env bash
# How hard each level is for a real person: runs the fairness sweep (or reuses DIR/fairness.jsonl),
# turns its safe windows into the expected deaths per level for three skills in both modes
# (DIR/difficulty.svg, DIR/curve.tsv), lists the levels much harder than their neighbours
# (DIR/spikes.md), and checks the model against a noisy bot on a spread of stages
# (DIR/agreement.md).
# Usage: scripts/difficulty.sh [--levels A-B] [--tries N] [--jobs N] [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levels=1-200
tries=200
jobs=$(nproc)
out=$root/build/difficulty
while [ $# -gt 0 ]; do
    case $1 in
        --levels) levels=$2; shift 2 ;;
        --tries) tries=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        -*) echo "difficulty.sh: unknown option $1" >&2; exit 2 ;;
        *) out=$1; shift ;;
    esac
done
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
mkdir -p "$out"
bin=$root/build/release/src
start=$(date +%s)
if [ ! -s "$out/fairness.jsonl" ]; then
    "$bin/app/game" --autoplay-report "$out/fairness.jsonl" --levels "$levels" --stages 1-3 \
        --modes swipe,hold >/dev/null
    echo "sweep: $(( $(date +%s) - start )) s"
else
    echo "sweep: reusing $out/fairness.jsonl"
fi
"$bin/tools/difficulty/difficulty" curve "$out/fairness.jsonl" "$out" --levels "$levels"
# A spread of stages over the asked levels, one in each quarter (the first levels are too easy
# to tell anything).
first=${levels%-*}
last=${levels#*-}
span=$(( last - first ))
sample="$(( first + span / 8 ))/1,$(( first + 3 * span / 8 ))/2,$(( first + 5 * span / 8 ))/3"
sample="$sample,$(( first + 7 * span / 8 ))/1"
checked=$(date +%s)
"$bin/tools/difficulty/difficulty" check "$out/fairness.jsonl" "$out" --sample "$sample" \
    --tries "$tries" --jobs "$jobs"
echo "noisy bot: $(( $(date +%s) - checked )) s"
echo "whole run: $(( $(date +%s) - start )) s on $(nproc) cores"
echo "wrote $out/difficulty.svg, $out/curve.tsv, $out/spikes.md and $out/agreement.md"
