#!/usr/bin/env bash
# Builds the release preset and the game's Debian package (CPack); prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake --preset release >/dev/null
cmake --build --preset release --parallel 6 --target game >/dev/null
cpack --config build/release/CPackConfig.cmake -B build/release/package >/dev/null
ls "$root"/build/release/package/*.deb
