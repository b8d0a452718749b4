#!/bin/sh
# Usage: installed-game.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb --field "$deb" Package | grep -qx pan-dash
dpkg -x "$deb" "$scratch/root"
root=$scratch/root/usr
for file in games/pan-dash share/pan-dash/scenes/build.json share/pan-dash/fonts/atlas.png \
    share/man/man6/pan-dash.6.gz share/doc/pan-dash/copyright share/doc/pan-dash/changelog.gz \
    share/applications/studio.pandash.PanDash.desktop \
    share/icons/hicolor/scalable/apps/studio.pandash.PanDash.svg \
    share/metainfo/studio.pandash.PanDash.metainfo.xml; do
    if [ ! -e "$root/$file" ]; then
        echo "the package has no $file"
        exit 1
    fi
done

# From another folder, on nothing but what was installed.
cd "$scratch"
"$root/games/pan-dash" --headless --frames 30 --data-dir "$scratch/data" --scene level \
    --dump-scene "$scratch/level.json"
grep -q '"scene": "level"' "$scratch/level.json"

# The installed assets are the ones read: broken there, the game stops on them.
sed -i 's/"type": "Camera"/"type": "NoSuchComponent"/' "$root/share/pan-dash/scenes/menu.json"
status=0
"$root/games/pan-dash" --headless --frames 1 --data-dir "$scratch/data" 2>"$scratch/broken.err" ||
    status=$?
if [ "$status" -ne 2 ] || ! grep -q "unknown component" "$scratch/broken.err"; then
    echo "the installed game did not read its installed assets (status $status)"
    cat "$scratch/broken.err"
    exit 1
fi
