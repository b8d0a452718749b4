#!/usr/bin/env bash
# Installs, builds and runs the whole test suite: optimised, under ASan + UBSan, every fuzz target
# for a bounded time (scripts/fuzz.sh runs them longer), and the web build in browsers. Stages
# that do not depend on each other run side by side in lanes; the run ends with each stage's time.
# Compiles go through ccache and the web libraries are built once per machine (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" --tests
# shellcheck source=stages.sh
source "$root/scripts/stages.sh"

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
export BUILD_JOBS=$jobs WEB_JOBS=$jobs

release_lane() {
    stage "release build" "$root/scripts/build.sh" release || return
    stage "release tests" ctest --preset release --parallel "$jobs" || return
    stage "dashboard tests" "$root/scripts/dashboard-test.sh"
}

sanitizer_lane() {
    stage "asan build" "$root/scripts/build.sh" asan || return
    stage "asan tests" ctest --preset asan --parallel "$jobs" || return
    if command -v clang++ >/dev/null; then
        stage "fuzz build" "$root/scripts/build.sh" fuzz --target fuzz_targets || return
        stage "fuzz runs" ctest --preset fuzz --parallel "$jobs"
    else
        echo "fuzz: clang++ not found; fuzz targets skipped"
    fi
}

web_lane() {
    stage "web build" "$root/scripts/web.sh" || return
    stage "web tests" "$root/scripts/web-test.sh"
}

lane release release_lane
lane sanitizers sanitizer_lane
lane web web_lane
wait_lanes
