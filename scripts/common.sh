# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# What the editor and its tests are built with, and what only runs them: the JACK server of the
# tests over JACK, and the virtual screen with a window manager that scripts/run and the tests of
# what a window manager gives use.
BUILD_PACKAGES=(qt6-base-dev librtmidi-dev libasound2-dev libjack-jackd2-dev cmake ninja-build g++
                pkg-config libgtest-dev libgmock-dev libbenchmark-dev)
RUN_PACKAGES=(jackd2 xvfb xauth openbox xdotool x11-utils)

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    SUDO=(sudo)
fi
APT_UPDATED=false

# The packages named that are not installed, one a line.
missing_of() {
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

install_packages() {
    (($# > 0)) || return 0
    echo "Installing: $*"
    # jackd2 asks about real-time priority; the answer does not matter for us.
    echo "jackd2 jackd/tweak_rt_limits boolean false" | "${SUDO[@]}" debconf-set-selections 2>/dev/null || true
    if [[ $APT_UPDATED == false ]]; then
        "${SUDO[@]}" apt-get update -qq
        APT_UPDATED=true
    fi
    # What the packages merely recommend (icon themes, GTK, a JACK control window, manual pages,
    # ...) is nothing the editor or its tests use, and takes a fresh machine's install a good
    # part of its time: everything needed is named above or a dependency of it.
    local apt_options=()
    if [[ ${CI:-} == true ]]; then
        # A CI machine is thrown away after its run: dpkg's sync after every file it unpacks
        # buys nothing there, and takes a sixth of a fresh machine's install.
        apt_options=(-o Dpkg::Options::=--force-unsafe-io)
    fi
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${apt_options[@]}" "$@"
}

install_missing() {
    local missing
    mapfile -t missing < <(missing_of "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}")
    install_packages "${missing[@]}"
}

# What the build needs is installed now; what only runs the tests is installed meanwhile, beside
# the build (a fresh machine's install of it takes about as long as a fifth of the build), and
# waited for with finish_installing_the_rest. Its output goes to a file, shown where it fails.
RUN_INSTALL_PID=
RUN_INSTALL_LOG=
install_missing_for_the_build_and_start_the_rest() {
    local missing
    mapfile -t missing < <(missing_of "${BUILD_PACKAGES[@]}")
    install_packages "${missing[@]}"
    mapfile -t missing < <(missing_of "${RUN_PACKAGES[@]}")
    ((${#missing[@]} > 0)) || return 0
    RUN_INSTALL_LOG="$(mktemp)"
    install_packages "${missing[@]}" > "$RUN_INSTALL_LOG" 2>&1 < /dev/null &
    RUN_INSTALL_PID=$!
    # A build that fails ends the script: the install goes on to its end first, never cut off.
    trap 'finish_installing_the_rest > /dev/null 2>&1 || true' EXIT
}

finish_installing_the_rest() {
    [[ -n $RUN_INSTALL_PID ]] || return 0
    local status=0
    wait "$RUN_INSTALL_PID" || status=$?
    RUN_INSTALL_PID=
    cat "$RUN_INSTALL_LOG"
    rm -f "$RUN_INSTALL_LOG"
    if ((status != 0)); then
        echo "Installing what runs the tests failed (status $status)." >&2
        return "$status"
    fi
}

build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    # Ninja's moc step does not notice a header that gained Q_OBJECT after the first build;
    # dropping its stamps makes it look again (it keeps its cache, so this is quick).
    find "$dir" -path '*_autogen/timestamp' -delete
    cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
}
