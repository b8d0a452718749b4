#!/bin/sh
# What the game sends to the sound card, read back through SDL's disk audio driver (16-bit
# samples in a file): a recorded swipe is heard with Sound on, and nothing is with it off.
#   sound-at-the-output.sh GAME REPLAY WORK_DIR
set -eu
game=$1 replay=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
loudest() {
    od -An -td2 -v "$1" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
        END { print m + 0 }'
}
for sound in 1 0; do
    mkdir -p "$work/data-$sound"
    printf '{"Level": 12, "Sound": %s}\n' "$sound" >"$work/data-$sound/prefs.json"
    # The swipe comes at frame 52; 150 frames at the display's pace leave the sound device time
    # to write it out.
    env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out-$sound.raw" \
        SDL_DISKAUDIODELAY=2 MESA_SHADER_CACHE_DISABLE=true \
        "$game" --replay "$replay" --frames 150 --data-dir "$work/data-$sound" 2>"$work/err-$sound.txt"
    peak=$(loudest "$work/out-$sound.raw")
    if [ "$sound" = 1 ] && [ "$peak" -lt 1000 ]; then
        echo "Sound on: the loudest sample is $peak of 32767"
        exit 1
    fi
    if [ "$sound" = 0 ] && [ "$peak" -ne 0 ]; then
        echo "Sound off: a sample of $peak reached the output"
        exit 1
    fi
done
