#!/usr/bin/env bash
# Drives the web build (scripts/web.sh makes it; the test command builds it first) in real
# browsers through tests/web: Debian's chromium headless, and Firefox ESR and WebKitGTK's
# MiniBrowser under Xvfb. Installs the browsers and puppeteer-core (never a browser download of
# its own). Skipped, in one line, only where chromium cannot start at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ ! -f build/web/index.html ]; then
    echo "web tests: no build/web; run scripts/web.sh first" >&2
    exit 1
fi

packages=(chromium firefox-esr webkit2gtk-driver xvfb xauth)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
        { "${sudo[@]}" apt-get update -qq &&
            "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
                >/dev/null; } || echo "web tests: could not install ${missing[*]}"
fi

# The one reason to skip: a chromium that does not start here.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
profile=$(mktemp -d)
started=0
timeout 60 chromium --headless=new "${sandbox[@]}" --disable-gpu --no-first-run \
    --disable-background-networking --user-data-dir="$profile" --dump-dom about:blank \
    >/dev/null 2>&1 && started=1
rm -rf "$profile"
if [ "$started" -eq 0 ]; then
    echo "web tests skipped: chromium does not start on this machine"
    exit 0
fi

# Installed again whenever the lock names other packages than the last install did.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --silent ||
        { echo "web tests: npm ci failed in tests/web (run it there to see why)" >&2; exit 1; }
    cp tests/web/package-lock.json tests/web/node_modules/.installed-lock.json
fi
cd tests/web
# One file at a time: each drives browsers of its own. Firefox and WebKitGTK need a display.
if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1
else
    node --test --test-concurrency=1
fi
