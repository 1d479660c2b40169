# Shared by the scripts in this folder: installs missing Debian/Ubuntu
# packages and configures and builds a CMake preset.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the program, its tests and its tools are built with.
build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-httpserver-dev
    libqt6sql6-sqlite sqlite3
    libmicrohttpd-dev zlib1g-dev # the metrics endpoint's limits; the sensor link's bounded inflate
    qcoro-qt6-dev fonts-dejavu-core dbus dbus-daemon
    libmosquitto-dev mosquitto mosquitto-clients openssl # the MQTT link; tst_mqtt runs a real broker
    prometheus # tst_metrics checks the endpoint with promtool and a real Prometheus server
    qt6-l10n-tools qt6-tools-dev # lupdate and lrelease for the translations
    desktop-file-utils # tst_wallsetup validates the autostart entry
    nginx busybox util-linux # tst_reallink: real HTTP servers as sensors; unshare for a private hosts file
    qt6-translations-l10n # the toolkit's own texts (file dialog) in the user's language
    poppler-utils # tst_report reads the PDF report back with pdftotext
)

# What scripts/package checks the .deb and its metadata with, and what a full
# screen run under a window manager is looked at with.
package_check_packages=(dpkg-dev desktop-file-utils appstream lintian man-db)
display_packages=(openbox xdotool x11-utils xvfb xauth libx11-dev libxfixes-dev) # the last two: wall-check reads the pointer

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

# Starts the sensor simulator built in BUILD_DIR on a free port of 127.0.0.1,
# with any further options, its output in SCRATCH/sim.out and SCRATCH/sim.err.
# Sets sim_pid and sim_address; fails when it does not come up.
start_simulator() {
    local build_dir=$1 scratch=$2
    shift 2
    "$build_dir/tools/sensor-sim/sensor-sim" --port 0 "$@" >"$scratch/sim.out" 2>"$scratch/sim.err" &
    sim_pid=$!
    for _ in $(seq 100); do
        grep -q '^listening on ' "$scratch/sim.out" 2>/dev/null && break
        sleep 0.1
    done
    sim_address=$(sed -n 's/^listening on //p' "$scratch/sim.out" | head -n 1)
    if [ -z "$sim_address" ]; then
        echo "the simulator did not start" >&2
        cat "$scratch/sim.err" >&2
        return 1
    fi
}

# A settings store in SCRATCH/config whose sensor address is ADDRESS, a
# documents folder in SCRATCH/Documents for saved logs and a data folder in
# SCRATCH/data for the reading archive, so that a run never touches the user's
# own. Point XDG_CONFIG_HOME at SCRATCH/config and XDG_DATA_HOME at
# SCRATCH/data to use them.
throwaway_settings() {
    local scratch=$1 address=$2
    mkdir -p "$scratch/config/verdalis" "$scratch/Documents" "$scratch/data"
    printf '{\n    "ipip": "%s"\n}\n' "$address" >"$scratch/config/verdalis/co2-sensor.json"
    printf 'XDG_DOCUMENTS_DIR="%s"\n' "$scratch/Documents" >"$scratch/config/user-dirs.dirs"
}
