#!/usr/bin/env bash
# Serves the web build as a static web server should: scripts/serve-web.sh [--lan] [PORT] [DIR]
# (default 8000 and build/web/), to this machine only (127.0.0.1); --lan serves it on every
# address of this machine, for a phone on the same network, and prints those addresses.
# scripts/serve-web.py lists the other switches (--log, --no-etag).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
switches=()
while [ $# -gt 0 ] && [[ "$1" == --* ]]; do
    switches+=("$1")
    shift
done
exec python3 "$root/scripts/serve-web.py" "${switches[@]}" "${1:-8000}" "${2:-$root/build/web}"
