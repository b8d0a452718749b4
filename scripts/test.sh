#!/usr/bin/env bash
# Installs, builds and runs the whole test suite, optimised and then under ASan + UBSan, then
# runs every fuzz target for a bounded time (scripts/fuzz.sh runs them longer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" --tests

# Headless GL, audio and shader cache settings for repeatable runs on machines without a screen.
export SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DISABLE=true
# GCC 12's leak checker can take a dynamic TLS block that happens to sit at a certain page offset
# for an old glibc header and crash its tracer at exit ("Tracer caught signal 11", addr 0x13c0):
# Mesa's threads hit it now and then. Not intercepting __tls_get_addr avoids that misreading.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"

jobs=$(nproc)
for preset in release asan; do
    echo "== $preset =="
    "$root/scripts/build.sh" "$preset"
    ctest --preset "$preset" --parallel "$jobs"
done

if command -v clang++ >/dev/null; then
    echo "== fuzz =="
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz --parallel "$jobs" --target fuzz_targets
    ctest --preset fuzz --parallel "$jobs"
else
    echo "== fuzz: clang++ not found; fuzz targets skipped =="
fi

echo "== dashboard =="
"$root/scripts/dashboard-test.sh"

echo "== web =="
WEB_JOBS=$jobs "$root/scripts/web.sh"
"$root/scripts/web-test.sh"
