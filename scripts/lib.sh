# Shared by the scripts in this folder: installs missing Debian/Ubuntu
# packages and configures and builds a CMake preset.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the program, its tests and its tools are built with.
build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-httpserver-dev
    qcoro-qt6-dev fonts-dejavu-core dbus dbus-daemon
)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" -S "$repo_root" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}
