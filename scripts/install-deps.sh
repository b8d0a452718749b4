#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the windowed game need; with --tests
# also lintian, which checks the package in the tests and is skipped, with one line, where it
# cannot be installed. Quiet and idempotent: apt-get runs only when something is missing.
set -euo pipefail

# Mesa's software GL and EGL drivers are named, not left to recommends, so that windowed runs and
# the GL tests work on a fresh machine without a GPU. clang and its runtime libraries build the
# libFuzzer targets that the tests run for a few seconds. help2man writes the manual page from
# the game's --help. ccache keeps compiled objects between builds and clones. elfutils' libdw-dev
# names the frames of a crash report. The analytics collector serves with libmicrohttpd, stores
# in SQLite and inflates with zlib; npm fetches the chart library its dashboard is built with;
# the game compresses and posts its batches with zlib and libcurl.
packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format clang libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libepoxy-dev libglm-dev libbullet-dev
    nlohmann-json3-dev libcereal-dev libfreetype-dev libstb-dev libcurl4-openssl-dev
    fonts-comfortaa fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libdw-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    help2man
    libmicrohttpd-dev libsqlite3-dev zlib1g-dev
)
# A node.js that brings its own npm (as NodeSource's does) is left as it is.
command -v npm >/dev/null || packages+=(npm)
optional=()
if [ "${1:-}" = "--tests" ]; then
    optional=(lintian)
    # The web build's compiler and the browsers its tests and the dashboard's drive, installed
    # here once: the test command's lanes run side by side and must not meet in apt's lock.
    packages+=(emscripten node-acorn brotli librsvg2-bin chromium firefox-esr webkit2gtk-driver)
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
missingOptional=()
for package in "${optional[@]}"; do
    installed "$package" || missingOptional+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missingOptional[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for package in "${missingOptional[@]}"; do
    if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$package" >/dev/null 2>&1; then
        echo "$package cannot be installed here: the tests that need it are skipped"
    fi
done
