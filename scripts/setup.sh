# Shared by ./play and ./test: install what the build needs, then configure and build.
# Sourced, not run.

# The game and the tools that make its data.
QUILLORA_GAME_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libopenmpt-dev libpng-dev
libjpeg-dev zlib1g-dev libsimpleini-dev libcairo2-dev libfreetype-dev fonts-dejavu-core"
# The tests, the benchmarks, the window run and the fuzz build on top of that.
QUILLORA_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libx11-dev
xvfb xdotool imagemagick strace clang libclang-rt-14-dev"

# quillora_install_packages PACKAGE...
quillora_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Some packages the build needs are missing. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# quillora_build [TARGET...]: everything when no target is named.
quillora_build() {
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    cmake -S "$top" -B "$top/build" -G Ninja >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$top/build" -j "$(nproc)" "${targets[@]}"
}
