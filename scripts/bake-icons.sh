#!/usr/bin/env bash
# Bakes the icon sources in art/icons into the PNGs the game ships in assets/icons. Run it after
# changing an SVG and commit the PNGs; a test fails while they differ from a fresh bake.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target iconbake
build/release/src/tools/iconbake/iconbake art/icons assets/icons
# zopflipng (Debian's zopfli) packs the same pixels into a sixth fewer bytes than optipng -o5,
# which a phone downloads before the menu appears.
if command -v zopflipng >/dev/null; then
    for icon in assets/icons/*.png; do
        zopflipng -y -m --filters=01234mepb "$icon" "$icon" >/dev/null
    done
else
    echo "zopflipng is not installed: the PNGs are as stb wrote them"
fi
echo "Baked $(ls art/icons/*.svg | wc -l) icons into assets/icons ($(cat assets/icons/*.png | wc -c) bytes)"
