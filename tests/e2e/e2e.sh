#!/usr/bin/env bash
# The real program in a real X server: Xvfb with a window manager (openbox, fluxbox)
# or none, driven with xdotool's mouse and keyboard as a learner would, and checked on
# screenshots.
#
#   e2e.sh PATH/TO/vestrane
#
# First run: the instruction window, Space to the board, strips dragged into slots, a
# failed check with its red lines (the board's close box doing nothing meanwhile),
# Return held on the check button, a strip drag and a thumb drag lost to a minimised
# window (the thumb lit only under the pointer after both), paging the pool, the whole
# exercise solved, the closing message and a clean exit; both windows open in place
# with their frames centred. Second run: closing the instruction window through its
# frame ends the program at once. Third run, on a 640 x 480 screen: both windows keep
# their title bars on it, and closing the board through its frame ends the program.
# Fourth run: Qt's own command-line options change nothing. Fifth run, with no window
# manager: each window opens centred and then stays where it is moved. Sixth run: keys
# held with X's own fast repeat click a button once. Seventh run, under fluxbox on a
# large and a small screen: both windows come to stand centred on the work area, and
# the board opens in place.
#
# On failure the screenshots and logs stay in a temporary folder whose path is printed;
# VESTRANE_E2E_KEEP=1 keeps them after a pass too. Screenshots are measured with
# ImageMagick's convert: $VESTRANE_CONVERT where set (test.sh sets it), or the first
# command that imagemagick.sh finds to be it.
#
# The colours checked are set by the pictures' design, not by the fonts that draw their
# text, so they hold wherever the pictures are redrawn: a caption strip's inside is
# beige #ECE9D8, the blank strip's inside white, a red line pure red. Everything else
# is compared with itself: a strip's checksum with the one first seen in the pool.
set -Eeuo pipefail

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH/TO/vestrane   (the program to test, as built: build/vestrane)" >&2
    exit 2
fi
program=$(realpath "$1")
started=$(date +%s%N)
work=$(mktemp -d "${TMPDIR:-/tmp}/vestrane-e2e.XXXXXX")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

xvfb_pid='' wm_pid='' app_pid='' xev_pid='' passed=0 failed=0 convert=''

# The check under way, which a failure names: wait_for's "what" while it waits, else
# what the run sets before it looks. A command that fails where nothing expects it
# ends the script (set -e); $stopped_at says which, for finish to report.
check='setting up' stopped_at=''
trap 'stopped_at="line $LINENO: $BASH_COMMAND"' ERR

# stop PID...: ends each of these processes, given two seconds to go after it is asked
# to (fluxbox can take longer while a child of its own runs), then killed.
stop() {
    local pid tries
    for pid; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || continue
        for ((tries = 0; tries < 20; tries++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

finish() {
    local status=$? shot
    if [ "$passed" != 1 ] && [ "$failed" != 1 ]; then
        report_failure "$check: stopped by a failing command (${stopped_at:-exit code $status})"
    fi
    stop "$app_pid" "$xev_pid" "$wm_pid" "$xvfb_pid"
    if [ "$passed" = 1 ] && [ "${VESTRANE_E2E_KEEP:-0}" != 1 ]; then
        rm -rf "$work"
    else
        for shot in "$work"/*.xwd; do
            if [ -e "$shot" ] && [ -n "$convert" ] && "$convert" "$shot" "${shot%.xwd}.png" 2>/dev/null; then
                rm -f "$shot"
            fi
        done
        echo "e2e: screenshots and logs kept in $work" >&2
    fi
}
trap finish EXIT

# report_failure MESSAGE: says what failed, takes screenshots of the screen and the
# program's windows, and prints the end of each log.
report_failure() {
    local log w
    failed=1
    echo "e2e: FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        shoot failure root || true
        for w in $(windows); do shoot "failure-window-$w" "$w" || true; done
    fi
    for log in "$work"/*.log; do
        if [ -s "$log" ]; then
            echo "--- $(basename "$log")" >&2
            tail -n 20 "$log" >&2
        fi
    done
}

fail() {
    report_failure "$@"
    exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# ImageMagick's convert, which measures the screenshots: the one test.sh chose, or the
# first found by what it does.
# shellcheck source=imagemagick.sh
source "$(dirname "${BASH_SOURCE[0]}")/imagemagick.sh"
check="ImageMagick's convert"
if [ -n "${VESTRANE_CONVERT:-}" ]; then
    is_imagemagick "$VESTRANE_CONVERT" \
        || fail "VESTRANE_CONVERT=$VESTRANE_CONVERT is not ImageMagick's convert: $imagemagick_says"
    convert=$VESTRANE_CONVERT
elif find_imagemagick; then
    convert=$imagemagick_convert
else
    printf '%s\n' "${imagemagick_rejected[@]}" >"$work/convert.log"
    fail "no ImageMagick convert to measure screenshots with (Debian's package: imagemagick)"
fi

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_for() {
    local limit=$1 what=$2 check=$2 deadline
    shift 2
    deadline=$(( $(now_ms) + limit * 1000 ))
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no $what within ${limit}s"
        sleep 0.05
    done
}

# --- The X server and the window manager -------------------------------------------

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_x WxH [WINDOW-MANAGER]: a fresh X server with a screen of that size and a window
# manager on it, openbox unless named (fluxbox), or none for "bare", in place of the
# one before. Sets DISPLAY, and $area_x, $area_y, $area_w, $area_h to the work area,
# where windows are centred: the screen less the window manager's panels.
start_x() {
    stop "$wm_pid" "$xvfb_pid"
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset \
        3>"$work/display" >>"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 20 "X server" test -s "$work/display"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    area_x=0 area_y=0
    read -r area_w area_h < <(xdotool getdisplaygeometry)
    wm_pid=''
    case ${2:-openbox} in
        bare) return 0 ;;
        openbox) openbox >>"$work/openbox.log" 2>&1 & ;;
        fluxbox)
            # With a configuration of its own, in the work folder: no wallpaper, whose
            # setting fails without an image viewer and opens a message window.
            mkdir -p "$work/fluxbox"
            echo "background: none" >"$work/fluxbox/overlay"
            echo "session.styleOverlay: $work/fluxbox/overlay" >"$work/fluxbox/init"
            HOME=$work/fluxbox fluxbox -rc "$work/fluxbox/init" >>"$work/fluxbox.log" 2>&1 &
            ;;
    esac
    wm_pid=$!
    wait_for 20 "window manager" wm_running
    wait_for 5 "work area" work_area_known
}
# work_area_known: the window manager has set the work area; reads it.
work_area_known() {
    local area
    area=$(xprop -root _NET_WORKAREA | sed -n 's/^_NET_WORKAREA(CARDINAL) = //p')
    [ -n "$area" ] || return 1
    IFS=', ' read -r area_x area_y area_w area_h _ <<<"$area"
}

# --- Looking at the screen ------------------------------------------------------------

# shoot NAME [WINDOW]: a screenshot of a window's client area (default: $window), or
# of the whole screen for WINDOW "root"; sets $shot to its file. Under Xvfb a capture of
# the root window can miss what a message box has drawn, so the checks read each
# window's own image.
shoot() {
    local count target=${2:-$window} where
    count=$(find "$work" -maxdepth 1 -name '*.xwd' | wc -l)
    shot=$work/$(printf '%03d' $((count + 1)))-$1.xwd
    if [ "$target" = root ]; then where=(-root); else where=(-id "$target"); fi
    xwd "${where[@]}" -silent >"$shot" 2>>"$work/xwd.log" && return 0
    [ "$failed" = 1 ] || fail "$check: xwd could not take the screenshot $(basename "$shot")"
    return 1
}

# measure SHOT ITEM...: fills $measured with one value per item, read from the
# screenshot. An item is in the window's pixels: "X,Y" gives that pixel's colour as
# RRGGBB, "X,Y,W,H" a checksum of the rectangle's pixels. What convert says goes to
# convert.log, which a failure prints: a crop off a picture taken while the window is
# still being restored draws a warning there, and a retry looks again.
measure() {
    local shot=$1 item x y w h args=()
    shift
    for item; do
        IFS=, read -r x y w h <<<"$item"
        if [ -z "$w" ]; then
            args+=(\( mpr:shot -format "%[hex:p{$x,$y}]\n" -write info: +delete \))
        else
            args+=(\( mpr:shot -crop "${w}x${h}+$x+$y" +repage -format '%#\n' -write info: +delete \))
        fi
    done
    local status=0
    "$convert" "$shot" -write mpr:shot "${args[@]}" null: >"$work/measured" 2>"$work/convert.err" || status=$?
    if [ -s "$work/convert.err" ]; then
        { echo "$(basename "$shot"):"; cat "$work/convert.err"; } >>"$work/convert.log"
    fi
    [ "$status" = 0 ] || fail "$check: convert could not measure $(basename "$shot") (exit code $status)"
    mapfile -t measured <"$work/measured"
    [ ${#measured[@]} = $# ] \
        || fail "$check: convert gave ${#measured[@]} values for the $# asked of $(basename "$shot")"
}

# The program's visible top-level windows.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; }

# geometry WINDOW: the client area's screen position and size, "X Y W H". (xdotool's
# getwindowgeometry counts the frame's offset twice under openbox; xwininfo does not.)
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                            /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# only_window W H: the program shows exactly one window, with a client area of W x H.
# Sets $window and its client origin $ox, $oy.
only_window() {
    local list x y w h
    mapfile -t list < <(windows)
    [ ${#list[@]} -eq 1 ] || return 1
    read -r x y w h < <(geometry "${list[0]}")
    [ "$w $h" = "$1 $2" ] || return 1
    window=${list[0]} ox=$x oy=$y
}

# box_open: a second window (a message box) stands beside $window; sets $box and its
# rectangle $box_x, $box_y, $box_w, $box_h in board pixels (frame included, roughly).
box_open() {
    local candidate
    for candidate in $(windows); do
        [ "$candidate" = "$window" ] && continue
        box=$candidate
        read -r box_x box_y box_w box_h < <(geometry "$box")
        box_x=$((box_x - ox - 8)) box_y=$((box_y - oy - 30)) box_w=$((box_w + 16)) box_h=$((box_h + 38))
        return 0
    done
    return 1
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
is_listed() { windows | grep -qx "$1"; }

# title WINDOW: the title the window manager shows for it.
title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# frame WINDOW: the window's frame on the screen, "X Y W H": the client area with the
# window manager's frame extents around it, or the client area alone while it has none.
frame() {
    local x y w h left=0 right=0 top=0 bottom=0 extents
    read -r x y w h < <(geometry "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^.* = //p')
    [ -z "$extents" ] || IFS=', ' read -r left right top bottom <<<"$extents"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# is_framed: $window has its frame, or no window manager runs to give it one.
is_framed() { ! wm_running || xprop -id "$window" _NET_FRAME_EXTENTS | grep -q ' = '; }

# along POSITION LENGTH START SPAN: a frame's edge on one axis is centred on the work
# area within 1 px, or, where the frame is longer than the area, at the area's start.
along() {
    local off=$(($1 - $3))
    if [ "$2" -gt "$4" ]; then
        [ "$off" = 0 ]
    else
        [ $((off - ($4 - $2) / 2)) -ge -1 ] && [ $((off - ($4 - $2) / 2)) -le 1 ]
    fi
}

# frame_placed NAME: $window's whole frame comes to stand centred on the work area,
# keeping its top left (and the title bar) on it where it is larger. The program may
# move a window once the window manager has framed it, so this waits up to 5 s.
# Updates the client origin $ox, $oy.
frame_placed() {
    local deadline fx fy fw fh
    wait_for 5 "frame around $1" is_framed
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        read -r fx fy fw fh < <(frame "$window")
        along "$fx" "$fw" "$area_x" "$area_w" && along "$fy" "$fh" "$area_y" "$area_h" && break
        [ "$(now_ms)" -lt "$deadline" ] \
            || fail "$1's frame stands at ($fx, $fy), $fw x $fh, in a work area of $area_w x $area_h at ($area_x, $area_y): not centred"
        sleep 0.05
    done
    read -r ox oy _ < <(geometry "$window")
}

# watch_frames: from now on, logs where the window manager puts each frame (xev on
# the root window), for opened_in_place. xev is watching once it reports a change of
# a root property that this sets.
watch_frames() {
    xev -root -event substructure -event property >"$work/frames.log" 2>&1 &
    xev_pid=$!
    wait_for 5 "xev watching the frames" frames_watched
}
frames_watched() {
    xprop -root -f _VESTRANE_E2E_MARK 8s -set _VESTRANE_E2E_MARK watching
    grep -q _VESTRANE_E2E_MARK "$work/frames.log"
}

# frame_places: each place that the log gives $window's frame, from its last place
# before the frame appeared on, one "(X,Y)" a line.
frame_places() {
    local frame
    frame=$(xwininfo -id "$window" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    awk -v frame="$frame" 'BEGIN { RS = "" } { gsub(/\n/, " ") }
        $1 == "ConfigureNotify" && index($0, "window " frame ", (") {
            match($0, /\(-?[0-9]+,-?[0-9]+\)/)
            place = substr($0, RSTART, RLENGTH)
            if (mapped) print place
        }
        $1 == "MapNotify" && index($0, "window " frame ",") { mapped = 1; print place }' "$work/frames.log"
}

# frame_logged_at "(X,Y)": the log has come up to $window's frame standing at (X, Y);
# sets $places.
frame_logged_at() { places=$(frame_places) && [ "$(tail -n 1 <<<"$places")" = "$1" ]; }

# opened_in_place NAME: after frame_placed, the log shows that $window's frame stood
# at that place from the moment it appeared: the program never moved it on the screen.
# Stops watching.
opened_in_place() {
    local fx fy
    read -r fx fy _ < <(frame "$window")
    wait_for 5 "log of $1's frame up to ($fx, $fy)" frame_logged_at "($fx,$fy)"
    kill "$xev_pid"
    wait "$xev_pid" 2>/dev/null || true
    xev_pid=''
    [ "$(sort -u <<<"$places" | wc -l)" = 1 ] || fail "$1's frame moved after it appeared: ${places//$'\n'/ }"
}
has_exited() { ! kill -0 "$app_pid" 2>/dev/null; }

# start_program NAME [ARGUMENT...]: starts the program on the X server, logging to NAME.log.
start_program() {
    (cd "$work" && exec env -u QT_QPA_PLATFORM "$program" "${@:2}") >"$work/$1.log" 2>&1 &
    app_pid=$!
}

# wait_for_exit NAME: the program ends within a bounded time, with exit code 0.
wait_for_exit() {
    wait_for 20 "exit of the program ($1)" has_exited
    local code=0
    wait "$app_pid" || code=$?
    app_pid=''
    [ "$code" = 0 ] || fail "the program ($1) exited with code $code"
}

# --- The board --------------------------------------------------------------------------

# Slot places (board pixels) and their red lines' first pixel (inside the slot's border).
slot_x=(10 10 10 10 10 10 10 10 484 484 484 482 484 482 480 482)
slot_y=(10 64 116 168 220 272 324 376 10 64 116 168 220 272 324 376)
red_x=(18 18 18 20 18 18 18 20 18 22 22 24 22 22 18 18)
red_y=(18 16 14 16 16 16 16 16 16 16 18 16 16 18 18 18)
# The strip number each slot expects.
answer=(8 2 16 11 13 9 15 1 6 14 4 12 5 10 7 3)
beige=ECE9D8 white=FFFFFF red=FF0000

slot_for_strip=()
for s in "${!answer[@]}"; do slot_for_strip[answer[s] - 1]=$s; done

# Items for measure: the inside of a slot or of the pool strip (left of any caption's
# ink), its whole picture, and a slot's red-line pixel.
slot_inside() { echo "$((slot_x[$1] + 12)),$((slot_y[$1] + 18))"; }
slot_picture() { echo "$((slot_x[$1] + 2)),$((slot_y[$1] + 2)),298,32"; }
slot_red() { echo "$((slot_x[$1] + 2 + red_x[$1])),$((slot_y[$1] + 2 + red_y[$1]))"; }
pool_inside=258,468 pool_picture=248,452,298,32
pool_centre=(397 468)
board_ok=(740 516)
scroll_bar=244,498,305,33
scroll_right_arrow=(540 514)
scroll_thumb_at_0=(270 514) # with 15 strips in the pool a position is 18 pixels

# What the board should hold, followed step by step: the pool order (strip indices),
# the scroll position, each slot's strip (-1 empty), and each strip's picture checksum
# as first seen in the pool.
pool=(0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
scroll=0
slots=(-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1)
strip_picture=()

# pool_shows SHOT: the pool shows a caption strip, and the one expected at the scroll
# position: the same picture as before if that strip was seen, a new one if not.
pool_shows() {
    local inside picture strip=${pool[scroll]} seen
    measure "$1" "$pool_inside" "$pool_picture"
    inside=${measured[0]} picture=${measured[1]}
    [ "$inside" = "$beige" ] || return 1
    if [ -n "${strip_picture[strip]:-}" ]; then
        [ "$picture" = "${strip_picture[strip]}" ] || return 1
    else
        for seen in "${strip_picture[@]}"; do [ "$picture" != "$seen" ] || return 1; done
        strip_picture[strip]=$picture
    fi
}

wait_for_pool() {
    local deadline shot check="the pool paged ($1)"
    deadline=$(( $(now_ms) + 5000 ))
    until shoot "$1" && pool_shows "$shot"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$1: the pool does not show strip ${pool[scroll]}"
        sleep 0.05
    done
}

# place SLOT: drags the shown pool strip onto SLOT, then waits for the slot to show
# that strip's picture and the pool the next strip.
place() {
    local slot=$1 strip=${pool[scroll]} deadline shot
    local to_x=$((slot_x[slot] + 151)) to_y=$((slot_y[slot] + 18))
    local check="strip $((strip + 1)) dragged onto slot $slot"
    xdotool mousemove $((ox + pool_centre[0])) $((oy + pool_centre[1])) mousedown 1 sleep 0.05 \
        mousemove $((ox + (pool_centre[0] + to_x) / 2)) $((oy + (pool_centre[1] + to_y) / 2)) sleep 0.05 \
        mousemove $((ox + to_x)) $((oy + to_y)) sleep 0.05 mouseup 1
    slots[slot]=$strip
    if [ ${#pool[@]} -gt 1 ]; then
        pool=("${pool[@]:0:scroll}" "${pool[@]:scroll+1}")
        [ "$scroll" -lt ${#pool[@]} ] || scroll=$((${#pool[@]} - 1))
    else
        pool=()
    fi
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        shoot "strip$((strip + 1))-in-slot$slot"
        measure "$shot" "$(slot_inside "$slot")" "$(slot_picture "$slot")"
        if [ "${measured[0]}" = "$beige" ] && [ "${measured[1]}" = "${strip_picture[strip]}" ]; then
            if [ ${#pool[@]} -eq 0 ]; then
                measure "$shot" "$pool_inside"
                [ "${measured[0]}" != "$beige" ] && break
            else
                pool_shows "$shot" && break
            fi
        fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "strip $((strip + 1)) dragged onto slot $slot: not shown there, or the pool did not move on"
        sleep 0.05
    done
}

# check_red_lines SHOT: during a check every wrong or empty slot is struck through and
# no correct one; slots under the message box are left out.
check_red_lines() {
    local shot=$1 s i items=() colours x y
    local -a checked=()
    for s in "${!slots[@]}"; do
        IFS=, read -r x y <<<"$(slot_red "$s")"
        if [ "$x" -ge "$box_x" ] && [ "$x" -lt $((box_x + box_w)) ] && [ "$y" -ge "$box_y" ] \
            && [ "$y" -lt $((box_y + box_h)) ]; then
            continue
        fi
        checked+=("$s")
        items+=("$(slot_red "$s")")
    done
    measure "$shot" "${items[@]}"
    colours=("${measured[@]}")
    for i in "${!checked[@]}"; do
        s=${checked[i]}
        if [ "${slots[s]}" -ge 0 ] && [ "${answer[s]}" = $((slots[s] + 1)) ]; then
            [ "${colours[i]}" != "$red" ] || fail "slot $s holds its strip but is struck through"
        else
            [ "${colours[i]}" = "$red" ] || fail "slot $s is wrong or empty but shows no red line (${colours[i]})"
        fi
    done
    [ ${#checked[@]} -ge 8 ] || fail "the message box hides most of the board"
}

no_red_lines() {
    local shot=$1 s items=() colour
    for s in "${!slots[@]}"; do items+=("$(slot_red "$s")"); done
    measure "$shot" "${items[@]}"
    for colour in "${measured[@]}"; do
        [ "$colour" != "$red" ] || fail "$check: a red line is still shown"
    done
}

# box_painted NAME: the message box is drawn (its face in the background colour).
box_painted() {
    local shot
    shoot "$1" "$box"
    measure "$shot" 4,4
    [ "${measured[0]}" = "$background" ]
}

# press_board_ok NAME: clicks the board's OK and waits for the message box, active and
# drawn; sets $shot to a screenshot of the board behind it.
press_board_ok() {
    xdotool mousemove $((ox + board_ok[0])) $((oy + board_ok[1])) click 1
    wait_for 10 "message box after OK" box_open
    wait_for 5 "active message box" is_active "$box"
    wait_for 5 "message box drawn" box_painted "$1-box"
    [ "$(title "$box")" = Vestrane ] || fail "$1: the message box's title is \"$(title "$box")\", not Vestrane"
    shoot "$1"
}

# --- First run: the whole exercise ------------------------------------------------------

check="the first run: the instruction window"
start_x 1024x768
watch_frames
start_program exercise
wait_for 20 "instruction window alone" only_window 651 231
instructions=$window
frame_placed "the instruction window"
opened_in_place "the instruction window"
wait_for 5 "active instruction window" is_active "$instructions"
check="the instruction window's picture and background"
shoot instructions
measure "$shot" 20,200 650,100 100,230
picture_colour=${measured[0]} right_edge=${measured[1]} bottom_edge=${measured[2]}
[ "$picture_colour" = "$white" ] || fail "the instruction picture is not at the top left ($picture_colour)"
{ [ "$right_edge" != "$white" ] && [ "$right_edge" = "$bottom_edge" ]; } \
    || fail "the last column and row do not show the background ($right_edge, $bottom_edge)"
background=$right_edge

check="the first run: Space to the board"
watch_frames
xdotool key space
wait_for 10 "board alone after Space" only_window 796 541
[ "$window" != "$instructions" ] || fail "the instruction window did not go"
board=$window
frame_placed "the board"
opened_in_place "the board"
wait_for 5 "active board" is_active "$board"
check="the board at start"
shoot board
measure "$shot" 650,450
[ "${measured[0]}" = "$background" ] || fail "the board's background differs from the instruction window's"
insides=()
for s in "${!slots[@]}"; do insides+=("$(slot_inside "$s")"); done
measure "$shot" "${insides[@]}"
for colour in "${measured[@]}"; do
    [ "$colour" = "$white" ] || fail "a slot is not blank at start ($colour)"
done
no_red_lines "$shot"
pool_shows "$shot" || fail "the pool does not show a caption strip at start"

place 7 # strip "1" into its slot
place 0 # strip "2" into a wrong one

press_board_ok warning
check="red lines under the warning"
check_red_lines "$shot"
# The board's close box does nothing while the warning is open.
check="the board's close box under the warning"
wmctrl -i -c "$board"
sleep 0.5
! has_exited || fail "closing the board under the warning ended the program"
{ is_listed "$board" && box_open; } || fail "closing the board under the warning closed a window"
wait_for 5 "active warning box" is_active "$box"
xdotool key Return
wait_for 10 "warning box closed" only_window 796 541
[ "$window" = "$board" ] || fail "the board changed after the warning"
# The wrong strip goes back to the end of the pool and its slot becomes blank.
pool+=("${slots[0]}")
slots[0]=-1
check="the board after the warning"
shoot after-warning
no_red_lines "$shot"
measure "$shot" "$(slot_inside 0)" "$(slot_picture 7)"
[ "${measured[0]}" = "$white" ] || fail "the wrong slot was not emptied"
[ "${measured[1]}" = "${strip_picture[0]}" ] || fail "the right slot lost its strip"
pool_shows "$shot" || fail "the pool does not show strip ${pool[scroll]} after the warning"

# Return held on the check button, which has the focus since it was clicked: the first
# press checks again and opens the warning; the key's repeats leave it open, and only a
# fresh press answers it. Nothing is wrongly placed, so nothing goes back to the pool.
check="Return held on the check button"
xdotool keydown Return
wait_for 10 "warning box after Return on the check button" box_open
wait_for 5 "active warning box under a held Return" is_active "$box"
sleep 1.5
if ! is_listed "$box"; then
    xdotool keyup Return
    fail "the repeats of Return held on the check button closed the warning"
fi
xdotool keyup Return
sleep 0.2
is_listed "$box" || fail "letting go of Return closed the warning"
xdotool key Return
wait_for 10 "warning box closed by a fresh Return" only_window 796 541
[ "$window" = "$board" ] || fail "the board changed after the second warning"

# A click on the thumb, which moves nothing, gives the scroll bar the focus, as the
# thumb drag below does: the bar is compared with itself, focused, before and after.
check="a click on the thumb"
xdotool mousemove $((ox + scroll_thumb_at_0[0])) $((oy + scroll_thumb_at_0[1])) click 1 sleep 0.1

# A drag that loses the mouse: the board is minimised mid-drag, the button is let go
# while it is away, and the board comes back. Nothing is dropped, no outline is left
# behind to catch the next click, and that click, on the scroll bar's right arrow,
# pages the pool.
check="a strip drag lost to a minimised board"
xdotool mousemove $((ox + pool_centre[0])) $((oy + pool_centre[1])) mousedown 1 sleep 0.05 \
    mousemove $((ox + slot_x[0] + 151)) $((oy + slot_y[0] + 18)) sleep 0.1
xdotool windowminimize --sync "$board"
xdotool mouseup 1 sleep 0.1
xdotool windowactivate --sync "$board" 2>/dev/null
wait_for 5 "active board after it came back" is_active "$board"
# Once the board is drawn again: slot 0 still blank, the pool as it was.
board_unchanged() {
    local shot
    shoot back-after-lost-drag
    measure "$shot" "$(slot_inside 0)"
    [ "${measured[0]}" = "$white" ] && pool_shows "$shot"
}
wait_for 5 "the board unchanged after the lost drag" board_unchanged

# A thumb drag that loses the mouse. First the bar's look with the pointer off it, and
# over the thumb: after the lost strip drag above, the thumb lights under the pointer
# again. Then the thumb is dragged about seven positions, the board is minimised
# mid-drag and the button let go while it is away. Back, with the pointer off the bar,
# the bar looks as before the press and the pool still shows the strip at position 0;
# the thumb lights under the pointer and goes dark when the pointer leaves the bar. The
# arrow click below pages by one.
# bar_look NAME: sets $bar to the scroll bar's checksum in a new screenshot.
bar_look() {
    shoot "$1"
    measure "$shot" "$scroll_bar"
    bar=${measured[0]}
}
pointer_off_bar() { xdotool mousemove $((ox + 650)) $((oy + 460)) sleep 0.2; }
pointer_on_thumb() { xdotool mousemove $((ox + scroll_thumb_at_0[0])) $((oy + scroll_thumb_at_0[1])) sleep 0.2; }
check="the scroll bar under the pointer after the lost strip drag"
pointer_off_bar
bar_look bar-dark
bar_dark=$bar
pointer_on_thumb
bar_look thumb-lit
bar_lit=$bar
[ "$bar_lit" != "$bar_dark" ] || fail "the thumb does not light under the pointer after the lost strip drag"
check="a thumb drag lost to a minimised board"
xdotool mousedown 1 sleep 0.05 \
    mousemove $((ox + scroll_thumb_at_0[0] + 63)) $((oy + scroll_thumb_at_0[1])) sleep 0.05 \
    mousemove $((ox + scroll_thumb_at_0[0] + 126)) $((oy + scroll_thumb_at_0[1])) sleep 0.1
thumb_moved() {
    bar_look thumb-dragged
    [ "$bar" != "$bar_lit" ]
}
wait_for 5 "thumb following the pointer" thumb_moved
xdotool windowminimize --sync "$board"
xdotool mouseup 1 sleep 0.1
xdotool windowactivate --sync "$board" 2>/dev/null
wait_for 5 "active board after the lost thumb drag" is_active "$board"
pointer_off_bar
scroll_bar_as_before() {
    bar_look back-after-lost-thumb-drag
    [ "$bar" = "$bar_dark" ] && pool_shows "$shot"
}
wait_for 5 "scroll bar as before the lost thumb drag, with the pool at position 0" scroll_bar_as_before
check="the scroll bar under the pointer after the lost thumb drag"
pointer_on_thumb
bar_look thumb-lit-again
[ "$bar" != "$bar_dark" ] || fail "the thumb does not light under the pointer after the lost thumb drag"
pointer_off_bar
bar_look thumb-dark-again
[ "$bar" = "$bar_dark" ] || fail "the thumb stays lit once the pointer has left the scroll bar"

# Page with the scroll bar: its right arrow by mouse, then the End key on it.
check="paging the pool"
xdotool mousemove $((ox + scroll_right_arrow[0])) $((oy + scroll_right_arrow[1])) click 1
scroll=1
wait_for_pool right-arrow
xdotool key End
scroll=$((${#pool[@]} - 1))
wait_for_pool end-key # the returned strip, seen before

while [ ${#pool[@]} -gt 0 ]; do
    place "${slot_for_strip[pool[scroll]]}"
done

press_board_ok closing-message
check="no red lines under the closing message"
no_red_lines "$shot"
check="the exit after the closing message"
xdotool key Return
wait_for_exit exercise
[ "$(windows)" = "" ] || fail "a window is left after the exit"

# --- Second run: closing the instruction window -----------------------------------------

check="the second run: closing the instruction window"
start_program close-instructions
wait_for 20 "instruction window alone (second run)" only_window 651 231
wait_for 5 "active instruction window (second run)" is_active "$window"
xdotool key alt+F4
board_never_opens() {
    local w
    for w in $(windows); do
        [ "$(geometry "$w" | cut -d' ' -f3-)" != "796 541" ] || fail "the board opened after closing the instructions"
    done
    has_exited
}
wait_for 10 "end of the program after closing the instructions" board_never_opens
wait_for_exit close-instructions

# --- Third run: a screen smaller than the windows; closing the board --------------------

# Each window is centred where it fits; where it does not, its frame's top left, with
# the title bar, stays on the screen.
check="the third run: a 640 x 480 screen"
start_x 640x480
start_program small-screen
wait_for 20 "instruction window alone (small screen)" only_window 651 231
frame_placed "the instruction window (small screen)"
wait_for 5 "active instruction window (small screen)" is_active "$window"
watch_frames
xdotool key space
wait_for 10 "board alone (small screen)" only_window 796 541
frame_placed "the board (small screen)"
opened_in_place "the board (small screen)"
wait_for 5 "active board (small screen)" is_active "$window"
# Closing the board through its frame stops its clock and ends the program.
sleep 1.2
wmctrl -i -c "$window"
wait_for_exit close-board

# --- Fourth run: Qt's own options on the command line -----------------------------------

# The program reads no command line, and the toolkit under it is handed none: these
# options neither take it off the X server nor retitle or resize its window.
check="the fourth run: Qt's options on the command line"
start_x 1024x768
start_program command-line -platform offscreen -reverse -qwindowtitle X -qwindowgeometry 100x80+0+0
wait_for 20 "instruction window alone (command line)" only_window 651 231
[ "$(title "$window")" = Vestrane ] || fail "the instruction window is titled \"$(title "$window")\", not Vestrane"
frame_placed "the instruction window (command line)"
wait_for 5 "active instruction window (command line)" is_active "$window"
xdotool key alt+F4
wait_for_exit command-line

# --- Fifth run: no window manager -------------------------------------------------------

# With no window manager a window has no frame: each opens centred as it is, and after
# that it is the user's to move, also partly off the top left of the screen.
check="the fifth run: no window manager"
start_x 1024x768 bare
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
# stays_where_moved NAME: $window, moved to (-300, -80) as a program or the user may
# move it, is still there half a second later.
stays_where_moved() {
    local x y
    xdotool windowmove "$window" -300 -80
    sleep 0.5
    read -r x y _ < <(geometry "$window")
    [ "$x $y" = "-300 -80" ] || fail "$1, moved to (-300, -80), went to ($x, $y)"
}
start_program no-window-manager
wait_for 20 "instruction window alone (no window manager)" only_window 651 231
frame_placed "the instruction window (no window manager)"
wait_for 5 "instruction window with the focus (no window manager)" has_focus
stays_where_moved "the instruction window"
xdotool key space
wait_for 10 "board alone (no window manager)" only_window 796 541
frame_placed "the board (no window manager)"
wait_for 5 "board with the focus (no window manager)" has_focus
stays_where_moved "the board"
# No frame to close it by: end the program from outside.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=''

# --- Sixth run: held keys -------------------------------------------------------------

# Keys held with the X server's own repeat, set fast (from 200 ms on, 40 a second): a
# held key clicks a button once, Enter on its press and Space on its release, and none of
# its repeats clicks again, also where X sends them unmarked.
check="the sixth run: held keys"
start_x 1024x768
xset r rate 200 40
# no_box_for SECONDS WHAT: for that long, the board stays the program's only window:
# no check ran and opened its message box.
no_box_for() {
    local deadline
    deadline=$(( $(now_ms) + $1 * 1000 ))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if box_open; then
            xdotool keyup Return keyup space
            fail "$2 ran a check"
        fi
        sleep 0.1
    done
}
start_program held-keys
wait_for 20 "instruction window alone (held keys)" only_window 651 231
wait_for 5 "active instruction window (held keys)" is_active "$window"
# Return held on the instruction window's OK: its press opens the board, and the repeats
# that then reach the board's check button run no check.
xdotool keydown Return
wait_for 10 "board alone under a held Return" only_window 796 541
no_box_for 2 "Return held on through the opening of the board"
xdotool keyup Return
no_box_for 0.5 "Return let go on the board"
# Space held on the check button: no check while it is held; one when it is let go.
check="Space held on the check button"
xdotool keydown space
no_box_for 2 "Space held on the check button"
xdotool keyup space
wait_for 5 "warning box once Space is let go" box_open
wait_for 5 "active warning box (held keys)" is_active "$box"
xdotool key Return
wait_for 10 "warning box closed (held keys)" only_window 796 541
# Space held on the check button through a strip drag: the drag takes the key's release,
# and the repeats after it run no check.
check="Space held through a strip drag"
xdotool keydown space sleep 0.5
xdotool mousemove $((ox + pool_centre[0])) $((oy + pool_centre[1])) mousedown 1 sleep 0.05 \
    mousemove $((ox + slot_x[3] + 151)) $((oy + slot_y[3] + 18)) sleep 0.05 mouseup 1
no_box_for 1.5 "Space held on after a strip drag"
xdotool keyup space
no_box_for 0.5 "Space let go after a strip drag"
xset r rate 660 25
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=''

# --- Seventh run: fluxbox ---------------------------------------------------------------

# fluxbox tells a window's frame only once the window is shown and active, with no move
# of the window, and leaves a request for it before unanswered. Each window still comes
# to stand centred on the work area, above fluxbox's toolbar, or with its title bar on
# a small screen; the board opens in place, with the instruction window's frame
# standing in for its own.
for size in 1280x1024 640x480; do
    check="the seventh run: fluxbox on a $size screen"
    start_x "$size" fluxbox
    start_program "fluxbox-$size"
    wait_for 20 "instruction window alone (fluxbox, $size)" only_window 651 231
    frame_placed "the instruction window (fluxbox, $size)"
    wait_for 5 "active instruction window (fluxbox, $size)" is_active "$window"
    watch_frames
    xdotool key space
    wait_for 10 "board alone (fluxbox, $size)" only_window 796 541
    frame_placed "the board (fluxbox, $size)"
    opened_in_place "the board (fluxbox, $size)"
    wmctrl -i -c "$window"
    wait_for_exit "fluxbox-$size"
done

passed=1
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
printf 'e2e: passed in %d.%03d s (%d screenshots)\n' $((elapsed / 1000)) $((elapsed % 1000)) \
    "$(find "$work" -maxdepth 1 -name '*.xwd' | wc -l)"
