# Sourced by run.sh and test.sh. `needs build [tests]` looks for what the build, and the
# tests beyond it, use; `install_needs` installs what is missing with apt-get where it can
# (or says how), and `build` configures and builds into a build folder.

missing_packages=() missing_things=()

# lacks PACKAGE WHAT: the build or the tests lack WHAT, which Debian's PACKAGE provides.
lacks() {
    [[ " ${missing_packages[*]} " == *" $1 "* ]] || missing_packages+=("$1")
    [[ " ${missing_things[*]} " == *" $2 "* ]] || missing_things+=("$2")
}

has() { command -v "$1" >/dev/null 2>&1; }

# finds_qt COMPONENT...: CMake finds Qt 6.4 or newer with these components, and a
# working C++ compiler, in a throwaway project.
finds_qt() {
    local probe status
    probe=$(mktemp -d)
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES CXX)\nfind_package(Qt6 6.4 REQUIRED COMPONENTS %s)\n' \
        "$*" >"$probe/CMakeLists.txt"
    cmake -S "$probe" -B "$probe/build" >/dev/null 2>&1
    status=$?
    rm -rf "$probe"
    return $status
}

# needs build [tests]: notes what the build, and the tests beyond it, lack.
needs() {
    local qt_components=(Widgets) tool
    has cmake || lacks cmake "CMake 3.25 or newer"
    has make || lacks make "make"
    has c++ || has g++ || lacks g++ "a C++20 compiler"
    # The texts are drawn in Liberation Sans, which fontconfig also gives for Arial.
    if ! has fc-match; then
        lacks fontconfig "fontconfig"
        lacks fonts-liberation "the Liberation fonts"
    elif [ "$(fc-match -f '%{family}' Arial)" != "Liberation Sans" ]; then
        lacks fonts-liberation "the Liberation fonts"
    fi
    if [ "${2:-}" = tests ]; then
        qt_components+=(Test)
        # The end-to-end test's X server, window manager, mouse, keyboard and screenshots,
        # and the desktop entry's validator.
        for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool wmctrl:wmctrl xprop:x11-utils \
            xwininfo:x11-utils xev:x11-utils xwd:x11-apps convert:imagemagick desktop-file-validate:desktop-file-utils; do
            has "${tool%%:*}" || lacks "${tool#*:}" "${tool%%:*}"
        done
    fi
    # Qt can be looked for only with CMake, make and a compiler; where one of them is
    # missing, Qt is installed with it (apt-get leaves a package that is already there).
    if ! { has cmake && has make && { has c++ || has g++; } && finds_qt "${qt_components[@]}"; }; then
        lacks qt6-base-dev "Qt 6.4 or newer (Widgets and Test) with its CMake files"
        lacks libgl-dev "the OpenGL headers that Qt's CMake files ask for"
    fi
}

# install_needs: installs what `needs` found missing, or says what to install and stops.
install_needs() {
    [ ${#missing_packages[@]} -eq 0 ] && return 0
    if ! has apt-get; then
        echo "Missing, and no apt-get to install it with:" >&2
        printf '  - %s\n' "${missing_things[@]}" >&2
        echo "Install these with this system's package manager, then run this again." >&2
        exit 1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them, then run this again:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing_packages[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing_packages[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_packages[@]}" >/dev/null
}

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
