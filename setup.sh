# shellcheck shell=bash
# Sourced by run.sh and test.sh. `needs build [tests]` looks for what the build, and the
# tests beyond it, use; `install_needs` installs what is missing with apt-get where it can
# (or says how), and `build` configures and builds into a build folder. $root is the
# folder this file is in; $imagemagick_convert, after `needs build tests`, the command
# the end-to-end test measures its screenshots with.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/imagemagick.sh
source "$root/tests/e2e/imagemagick.sh"

missing_packages=() missing_things=() notes=() troubles=() needed=()

# lacks PACKAGE WHAT [NOTE]: the build or the tests lack WHAT, which Debian's PACKAGE
# provides; NOTE says why a command of that name that is there does not count.
lacks() {
    [[ " ${missing_packages[*]} " == *" $1 "* ]] || missing_packages+=("$1")
    local thing
    for thing in "${missing_things[@]}"; do [ "$thing" != "$2" ] || return 0; done
    missing_things+=("$2")
    [ -z "${3:-}" ] || notes+=("$3")
}

has() { command -v "$1" >/dev/null 2>&1; }

# builds_with_qt COMPONENT...: in a throwaway CMake project, builds a C++20 program and
# looks for Qt 6.4 or newer with these components, and for XCB, through which the
# program asks the X window manager of its windows' frames. Prints what fails:
# "compiler" (none found, or one without C++20), "qt" and "xcb", a word each; nothing
# where all is there.
builds_with_qt() {
    local probe
    probe=$(mktemp -d)
    cat >"$probe/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
file(WRITE "\${CMAKE_BINARY_DIR}/compiler-found" "")
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
find_package(Qt6 6.4 QUIET COMPONENTS $*)
file(WRITE "\${CMAKE_BINARY_DIR}/qt-found" "\${Qt6_FOUND}")
find_package(X11 QUIET COMPONENTS xcb)
if(X11_xcb_FOUND)
    file(WRITE "\${CMAKE_BINARY_DIR}/xcb-found" 1)
endif()
add_executable(probe probe.cpp)
EOF
    cat >"$probe/probe.cpp" <<'EOF'
#include <compare>
#include <concepts>
#include <span>

template <std::integral T>
constexpr T sum(std::span<const T> values)
{
    T total{};
    for (const T v : values)
        total += v;
    return total;
}

struct Place {
    int x;
    int y;
    auto operator<=>(const Place &) const = default;
};

int main()
{
    constexpr int values[] = {1, 2, 3};
    static_assert(sum(std::span<const int>(values)) == 6);
    static_assert(Place{1, 2} < Place{1, 3});
    return 0;
}
EOF
    if cmake -S "$probe" -B "$probe/build" >/dev/null 2>&1; then
        cmake --build "$probe/build" >/dev/null 2>&1 || echo compiler
    elif [ ! -e "$probe/build/compiler-found" ] || [ -e "$probe/build/qt-found" ]; then
        # No compiler; or one found, and Qt looked for, but C++20 refused.
        echo compiler
    fi
    if [ "$(cat "$probe/build/qt-found" 2>/dev/null)" != 1 ]; then
        echo qt
    fi
    if [ "$(cat "$probe/build/xcb-found" 2>/dev/null)" != 1 ]; then
        echo xcb
    fi
    rm -rf "$probe"
}

# is_tool NAME: NAME is the tool the tests mean, told by its version banner or usage
# text (xprop and xwd open the display before anything else, so with none they say so).
is_tool() {
    local said
    said=$(DISPLAY='' timeout 10 "$@" 2>&1 </dev/null)
    case $1 in
        Xvfb) [[ $said == *-displayfd* && $said == *-fbdir* ]] ;;
        openbox) [[ $said == "Openbox "[0-9]* ]] ;;
        fluxbox) [[ $said == *"Fluxbox "[0-9]* ]] ;;
        xdotool) [[ $said == "xdotool version "* ]] ;;
        wmctrl) [[ $said == *"Usage: wmctrl "* ]] ;;
        xprop | xwd) [[ $said == "$1 "[0-9]* || $said == *"$1: "*"unable to open display"* ]] ;;
        xwininfo | xev | xset) [[ $said == "$1 "[0-9]* ]] ;;
        desktop-file-validate) [[ $said == *"desktop-file-validate [OPTION"* ]] ;;
        *) return 1 ;;
    esac
}

# The tests' tools: command, the arguments that is_tool runs it with, Debian's package,
# and what it is, for the list on other systems.
test_tools=(
    "Xvfb|-help|xvfb|Xvfb, the X server without a screen"
    "openbox|--version|openbox|the Openbox window manager"
    "fluxbox|-version|fluxbox|the Fluxbox window manager"
    "xdotool|--version|xdotool|xdotool, which moves the mouse and presses keys"
    "wmctrl|--help|wmctrl|wmctrl, which closes windows as a window manager's close box does"
    "xprop|-version|x11-utils|X11's xprop"
    "xwininfo|-version|x11-utils|X11's xwininfo"
    "xev|-version|x11-utils|X11's xev"
    "xwd|-version|x11-apps|X11's xwd, which takes screenshots"
    "xset|-version|x11-xserver-utils|X11's xset, which sets the keyboard's repeat rate"
    "desktop-file-validate|--help|desktop-file-utils|desktop-file-validate from desktop-file-utils"
)

# fonts_resolve: the texts are drawn in Liberation Sans, which fontconfig also gives for
# Arial. Where the fonts are there but Arial goes elsewhere, installing them again changes
# nothing: a fontconfig rule maps Arial away, and that is what to change.
fonts_resolve() {
    local arial file rules=() rule
    if ! has fc-match; then
        lacks fontconfig "fontconfig"
        lacks fonts-liberation "the Liberation fonts (Liberation Sans)"
        return
    fi
    arial=$(fc-match -f '%{family[0]}' Arial)
    [ "$arial" != "Liberation Sans" ] || return 0
    if [ -z "$(fc-list 'Liberation Sans' family)" ]; then
        lacks fonts-liberation "the Liberation fonts (Liberation Sans)"
        return
    fi
    file=$(fc-match -f '%{file}' Arial)
    for rule in "${XDG_CONFIG_HOME:-$HOME/.config}"/fontconfig/fonts.conf \
        "${XDG_CONFIG_HOME:-$HOME/.config}"/fontconfig/conf.d/*.conf "$HOME/.fonts.conf" /etc/fonts/local.conf; do
        if [ -f "$rule" ] && grep -qi arial "$rule"; then rules+=("$rule"); fi
    done
    troubles+=("fontconfig gives $arial ($file) for Arial, though Liberation Sans is installed.
    A fontconfig rule maps Arial elsewhere: ${rules[*]:-look in ~/.config/fontconfig/fonts.conf, /etc/fonts/local.conf and /etc/fonts/conf.d/}.
    Change or remove that rule so that \`fc-match Arial\` gives Liberation Sans.")
}

# needs build [tests]: notes what the build, and the tests beyond it, lack.
needs() {
    local qt_components=(Widgets) tool name arguments package what lacking=''
    needed=("$@")
    has cmake || lacks cmake "CMake 3.25 or newer"
    has make || lacks make "make (GNU make)"
    fonts_resolve
    if [ "${2:-}" = tests ]; then
        qt_components+=(Test)
        for tool in "${test_tools[@]}"; do
            IFS='|' read -r name arguments package what <<<"$tool"
            if ! has "$name"; then
                lacks "$package" "$what"
            elif ! is_tool "$name" "$arguments"; then
                lacks "$package" "$what" "$(command -v "$name") is not $what."
            fi
        done
        if find_imagemagick; then
            if [ "$(type -p convert)" != "$imagemagick_convert" ] && [ -n "$(type -p convert)" ]; then
                echo "The tests use $imagemagick_convert: $(type -p convert), first on PATH, is not ImageMagick's convert." >&2
            fi
        else
            lacks imagemagick "ImageMagick's convert"
            notes+=("${imagemagick_rejected[@]}")
        fi
    fi
    # Qt can be looked for only with CMake, make and a compiler; where one of them is
    # missing, Qt is installed with it (apt-get leaves a package that is already there).
    if has cmake && has make; then
        lacking=$(builds_with_qt "${qt_components[@]}")
    else
        lacking="compiler qt xcb"
    fi
    if [[ $lacking == *compiler* ]]; then
        lacks g++ "a C++20 compiler"
        lacking+=" qt"
    fi
    if [[ $lacking == *qt* ]]; then
        lacks qt6-base-dev "Qt 6.4 or newer (Widgets, and Test for the tests) with its CMake files"
        lacks libgl-dev "the OpenGL headers that Qt's CMake files ask for"
    fi
    if [[ $lacking == *xcb* ]]; then
        lacks libxcb1-dev "the XCB headers and library (libxcb)"
    fi
}

# tell LINE...: prints each line to stderr, indented as a list.
tell() { [ $# -eq 0 ] || printf '  - %s\n' "$@" >&2; }

# install_needs: installs what `needs` found missing, or says what to install and stops;
# then stops on anything that installing does not mend.
install_needs() {
    if [ ${#missing_packages[@]} -gt 0 ]; then
        if ! has apt-get; then
            tell "${notes[@]}"
            echo "Missing, and no apt-get to install it with:" >&2
            tell "${missing_things[@]}" "${troubles[@]}"
            echo "Install these with this system's package manager, then run this again." >&2
            exit 1
        fi
        if [ "$(id -u)" -ne 0 ]; then
            tell "${notes[@]}" "${troubles[@]}"
            echo "Missing Debian packages. Install them, then run this again:" >&2
            echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing_packages[*]}" >&2
            exit 1
        fi
        local installed=("${missing_packages[@]}")
        echo "Installing ${installed[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${installed[@]}" >/dev/null
        # What the packages should have brought, looked for again.
        missing_packages=() missing_things=() notes=() troubles=()
        needs "${needed[@]}"
        if [ ${#missing_things[@]} -gt 0 ]; then
            echo "Installed ${installed[*]}, and still missing:" >&2
            tell "${missing_things[@]}" "${notes[@]}"
            echo "A command of the same name earlier on PATH may shadow the installed one: remove it, or put /usr/bin first." >&2
            exit 1
        fi
    fi
    if [ ${#troubles[@]} -gt 0 ]; then
        tell "${troubles[@]}"
        exit 1
    fi
}

# build FOLDER [cmake options...] [-- targets...]
build() {
    local folder=$root/$1 options=() targets=() made_in made_for
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift && targets=("$@")
    # CMake refuses a build folder configured elsewhere, copied or moved here with its
    # sources; its cache names the folders it was made in and for.
    if [ -f "$folder/CMakeCache.txt" ]; then
        made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$folder/CMakeCache.txt")
        made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$folder/CMakeCache.txt")
        if ! [ "$made_in" -ef "$folder" ] || ! [ "$made_for" -ef "$root" ]; then
            echo "$folder was configured as $made_in, for the sources in $made_for; CMake cannot use it here." >&2
            echo "Remove it, and run this again: rm -rf '$folder'" >&2
            exit 1
        fi
    fi
    cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$folder" --parallel "$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$folder" --parallel "$(nproc)"
    fi
}
