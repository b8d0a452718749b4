#!/usr/bin/env bash
# Installs, builds and starts the game; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
game="$root/build/release/src/app/game"
# Only the game itself: the tests and tools are the test command's. Ninja's own [done/total]
# line shows how far a long first build is.
echo "Building the game (release preset; the first build takes a few minutes)..."
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)" --target game
echo "The game is built: $game"

for arg in "$@"; do
    if [ "$arg" = "--headless" ]; then
        exec "$game" "$@"
    fi
done
# Without a sound card SDL's default driver fails noisily; the dummy one keeps the game quiet.
if [ ! -d /dev/snd ] && [ -z "${SDL_AUDIODRIVER:-}" ]; then
    echo "No sound card found: sounds stay silent."
    export SDL_AUDIODRIVER=dummy
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the game under xvfb-run."
    exec xvfb-run -a -s "-screen 0 1080x1920x24" "$game" "$@"
fi
exec "$game" "$@"
