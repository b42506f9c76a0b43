# Sourced by run.sh and test.sh: installs the Debian packages that are missing,
# then configures and builds into a build folder.

need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them as root, then run this again:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Build tools, Qt and the fonts the program shows its texts in.
build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation fontconfig)
# The end-to-end test: a real X server, a window manager, a mouse and screenshots.
test_packages=(xvfb xauth openbox xdotool wmctrl x11-utils x11-apps imagemagick)

# build FOLDER [cmake options...] [-- targets...]
build() {
    local folder=$1 options=() targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift && targets=("$@")
    cmake -S "$root" -B "$root/$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$root/$folder" --parallel "$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$root/$folder" --parallel "$(nproc)"
    fi
}
