#!/usr/bin/env bash
# Bakes the icon sources in art/icons into the PNGs the game ships in assets/icons. Run it after
# changing an SVG and commit the PNGs; a test fails while they differ from a fresh bake.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target iconbake
build/release/src/tools/iconbake/iconbake art/icons assets/icons
# optipng (Debian's package of that name) packs the same pixels into about a third fewer bytes.
if command -v optipng >/dev/null; then
    optipng -quiet -o5 assets/icons/*.png
else
    echo "optipng is not installed: the PNGs are as stb wrote them"
fi
echo "Baked $(ls art/icons/*.svg | wc -l) icons into assets/icons ($(cat assets/icons/*.png | wc -c) bytes)"
