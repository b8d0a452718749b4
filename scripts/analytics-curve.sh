#!/usr/bin/env bash
# The difficulty curve from real play: reads an analytics queue (the JSON lines the game appends
# to analytics.jsonl; several players' files may be put together) and draws the deaths per level
# completion as DIR/analytics.svg, beside the model's DIR/difficulty.svg.
# Usage: scripts/analytics-curve.sh QUEUE [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
    echo "usage: scripts/analytics-curve.sh QUEUE [DIR]" >&2
    exit 2
fi
queue=$1
out=${2:-$root/build/difficulty}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >/dev/null
"$root/build/release/src/tools/difficulty/difficulty" analytics "$queue" "$out"
echo "wrote $out/analytics.svg and $out/analytics.tsv"
