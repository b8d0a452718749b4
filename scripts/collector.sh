#!/usr/bin/env bash
# Starts the analytics collector on 127.0.0.1:PORT (8787) with its store and secrets in DIR
# (~/.local/share/pan-dash-collector), building it first when needed; Ctrl-C stops it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8787}
dir=${2:-${XDG_DATA_HOME:-$HOME/.local/share}/pan-dash-collector}

"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target collector --parallel "$(nproc)"

echo "collector: build keys in $dir/build-keys (\"KEY BUILD\" a line), admin token in $dir/admin-token"
echo "collector: point the game at it with: game --analytics-url http://127.0.0.1:$port/v1/events --analytics-key KEY"
exec "$root/build/release/src/collector/collector" --dir "$dir" --port "$port"
