#!/usr/bin/env bash
# Builds the game as an installable WebGL 2 page in build/web/ (`--debug`: a debug build in
# build/web-debug/ whose page takes the game's switches from `?args=`): the page, the code, the
# packed assets and the script under content-hashed names, the web app manifest and its icons,
# the service worker, and .gz and .br copies of the large files (scripts/web-package.py).
# Everything comes from Debian: emscripten, and the sources of SDL2 and Bullet as Debian source
# packages, built for WebAssembly once per machine and kept outside the clone, in
# $PAN_DASH_CACHE_DIR/web-deps (by default ~/.cache/pan-dash/web-deps), in a folder named by
# emscripten's version, the sources' versions and the build options.
# Serve the folder with scripts/serve-web.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache="${PAN_DASH_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pan-dash}/web-deps"
apt="$cache/apt"
jobs=${WEB_JOBS:-$(nproc)}
build_type=Release
out_name=web
case "${1:-}" in
    "") ;;
    --debug) build_type=Debug out_name=web-debug ;;
    *) echo "usage: scripts/web.sh [--debug]" >&2; exit 2 ;;
esac
cd "$root"

install_packages() {
    local packages=(emscripten node-acorn cmake ninja-build libglm-dev nlohmann-json3-dev
        libcereal-dev libstb-dev brotli librsvg2-bin)
    local missing=()
    for package in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The archive the machine's own apt sources name first (deb822 or one-line format).
debian_mirror() {
    local uri
    uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | head -n 1 | awk '{print $2}')
    if [ -z "$uri" ]; then
        uri=$(grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
            sed 's/\[[^]]*\]//' | awk '{print $2}' | head -n 1)
    fi
    [ -n "$uri" ] || { echo "No Debian archive in the machine's apt sources" >&2; exit 1; }
    echo "$uri"
}

# apt with a sources list and package lists of our own, so the machine's lists stay as they are.
fetch_sources() {
    [ -f "$apt/fetched" ] && return
    mkdir -p "$apt/lists/partial" "$apt/sources"
    local codename mirror
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    mirror=$(debian_mirror)
    echo "deb-src $mirror $codename main" >"$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
        -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update -qq
    (cd "$apt/sources" &&
        apt-get "${options[@]}" source --download-only -qq libsdl2 bullet)
    touch "$apt/fetched"
}

# Unpacks one upstream tarball into the libraries' folder, as src/NAME.
unpack() {
    local name=$1 pattern=$2
    local target="$deps/src/$name"
    [ -d "$target" ] && return
    local archive
    archive=$(ls "$apt"/sources/$pattern | head -n 1)
    mkdir -p "$target"
    tar -xf "$archive" -C "$target" --strip-components=1
}

# One CMake project built for size and installed into the libraries' prefix. The marker names
# the options, so a change of them builds the library again.
build_dep() {
    local name=$1
    shift
    local dep_build_type=MinSizeRel marker
    marker="$deps/built/$name-$(echo "$dep_build_type $*" | sha256sum | cut -c1-12)"
    [ -f "$marker" ] && return
    echo "Building $name for WebAssembly"
    rm -rf "$deps/obj/$name"
    emcmake cmake -S "$deps/src/$name" -B "$deps/obj/$name" -G Ninja \
        -DCMAKE_BUILD_TYPE="$dep_build_type" -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
        -DCMAKE_PREFIX_PATH="$deps/prefix" \
        -DCMAKE_FIND_ROOT_PATH="$deps/prefix" "$@" >"$deps/obj-$name.log" 2>&1 ||
        { cat "$deps/obj-$name.log"; exit 1; }
    cmake --build "$deps/obj/$name" --parallel "$jobs" >>"$deps/obj-$name.log" 2>&1 ||
        { tail -n 40 "$deps/obj-$name.log"; exit 1; }
    cmake --install "$deps/obj/$name" >>"$deps/obj-$name.log" 2>&1
    rm -rf "$deps/obj/$name"
    rm -f "$deps/built/$name" "$deps/built/$name"-*
    mkdir -p "$deps/built"
    touch "$marker"
}

# SDL without the parts the game does not use in the browser (gamepads and their database,
# haptics, sensors, battery, 2D renderer, locale, URL opening): smaller code and a shorter build.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_HIDAPI=OFF
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
bullet_options=(-DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF)

# The cached libraries' folder: a new emscripten, source version or option builds a new one.
deps_folder() {
    local key
    key=$({
        emcc --version | head -n 1
        (cd "$apt/sources" && ls)
        echo "${sdl_options[*]}"
        echo "${bullet_options[*]}"
    } | sha256sum | cut -c1-16)
    echo "$cache/$key"
}

build_deps() {
    unpack sdl2 'libsdl2_*.orig.tar.*'
    unpack bullet 'bullet_*.orig.tar.*'
    build_dep sdl2 "${sdl_options[@]}"
    build_dep bullet "${bullet_options[@]}"
}

install_packages
# emcc's JavaScript optimiser needs Debian's acorn, which this Node finds only on this path.
export NODE_PATH=/usr/share/nodejs
# One build of the libraries at a time on this machine; a second run waits and then finds them.
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
fetch_sources
deps=$(deps_folder)
build_deps

# glm, nlohmann-json, cereal and stb from their Debian packages, seen through links so that emcc does not
# read the rest of the machine's /usr/include.
link_headers() {
    mkdir -p "$deps/include"
    for header in glm nlohmann cereal stb; do
        ln -sfn "/usr/include/$header" "$deps/include/$header"
    done
}

build_game() {
    local build="$root/build/$out_name-build"
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
        -DWEB_DEPS_DIR="$deps" >/dev/null
    cmake --build "$build" --target game --parallel "$jobs"
    local package=()
    [ "$build_type" = Debug ] && package=(--debug)
    python3 "$root/scripts/web-package.py" "$build/src/app" "$root/build/$out_name" "${package[@]}"
}

link_headers
flock -u 9
build_game
echo "Built $root/build/$out_name (serve it with: scripts/serve-web.sh 8000 build/$out_name)"
