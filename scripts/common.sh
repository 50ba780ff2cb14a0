# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(qt6-base-dev librtmidi-dev libasound2-dev libjack-jackd2-dev jackd2 cmake ninja-build g++
          pkg-config libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          openbox xdotool x11-utils)

install_missing() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    # jackd2 asks about real-time priority; the answer does not matter for us.
    echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections 2>/dev/null || true
    "${sudo[@]}" apt-get update -qq
    # What the packages merely recommend (icon themes, GTK, a JACK control window, manual pages,
    # ...) is nothing the editor or its tests use, and takes a fresh machine's install a good
    # part of its time: everything needed is named above or a dependency of it.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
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
