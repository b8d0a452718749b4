#!/usr/bin/env bash
# Drives the web build in Debian's headless chromium (tests/web). Runs only when build/web
# exists (scripts/web.sh makes it; the test command does not build it, as the first web build
# takes several minutes); otherwise, or without a browser, says why in one line and passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ ! -f build/web/index.html ]; then
    echo "web tests skipped: no build/web (scripts/web.sh builds it)"
    exit 0
fi
if [ ! -x /usr/bin/chromium ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    { "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null 2>&1 ||
        { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq \
            --no-install-recommends chromium >/dev/null 2>&1; }; } || true
fi
if [ ! -x /usr/bin/chromium ] || ! command -v npm >/dev/null; then
    echo "web tests skipped: chromium or npm is not available"
    exit 0
fi
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
    # The system chromium is the browser; puppeteer must not fetch one of its own.
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --silent
fi
cd tests/web
node --test
