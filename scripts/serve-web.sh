#!/usr/bin/env bash
# Serves the web build as a static web server should: scripts/serve-web.sh [PORT] [DIR]
# (default 8000 and build/web/), on every address of this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 "$root/scripts/serve-web.py" "${1:-8000}" "${2:-$root/build/web}"
