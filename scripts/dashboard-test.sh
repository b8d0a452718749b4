#!/usr/bin/env bash
# Drives the collector's dashboard page (build/release makes the collector and its page) in
# Debian's chromium headless through tests/dashboard, against the real collector. Installs
# chromium and puppeteer-core (never a browser download of its own). Skipped, in one line, only
# where chromium cannot start at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

collector=build/release/src/collector/collector
if [ ! -x "$collector" ] || [ ! -f build/release/src/collector/dashboard/chart.umd.js ]; then
    echo "dashboard tests: no $collector with its page; run scripts/build.sh release first" >&2
    exit 1
fi

if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null 2>&1 ||
        { "${sudo[@]}" apt-get update -qq &&
            "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null; } ||
        echo "dashboard tests: could not install chromium"
fi

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
profile=$(mktemp -d)
started=0
timeout 60 chromium --headless=new "${sandbox[@]}" --disable-gpu --no-first-run \
    --disable-background-networking --user-data-dir="$profile" --dump-dom about:blank \
    >/dev/null 2>&1 && started=1
rm -rf "$profile"
if [ "$started" -eq 0 ]; then
    echo "dashboard tests skipped: chromium does not start on this machine"
    exit 0
fi

if [ ! -d tests/dashboard/node_modules/puppeteer-core ]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/dashboard --no-audit --no-fund --silent
fi
cd tests/dashboard
COLLECTOR="$root/$collector" SHOTS="$root/build/dashboard-shots" node --test --test-concurrency=1
echo "dashboard screenshots in build/dashboard-shots"
