#!/usr/bin/env bash
# Installs, builds and runs the whole test suite, optimised and then under ASan + UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

# Headless GL, audio and shader cache settings for repeatable runs on machines without a screen.
export SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"

jobs=$(nproc)
for preset in release asan; do
    echo "== $preset =="
    "$root/scripts/build.sh" "$preset"
    ctest --preset "$preset" --parallel "$jobs"
done

echo "== web =="
"$root/scripts/web-test.sh"
