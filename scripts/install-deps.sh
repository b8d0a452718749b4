#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the windowed game need.
# Quiet and idempotent: apt-get runs only when something is missing.
set -euo pipefail

# clang and its runtime libraries build the fuzz targets (libFuzzer) of the test command.
# Mesa's software GL and EGL drivers are named, not left to recommends, so that windowed runs and
# the GL tests work on a fresh machine without a GPU. clang and its runtime libraries build the
# libFuzzer targets that the tests run for a few seconds.
packages=(
    build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libepoxy-dev libglm-dev libbullet-dev
    nlohmann-json3-dev libcereal-dev libfreetype-dev libstb-dev
    fonts-comfortaa fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
