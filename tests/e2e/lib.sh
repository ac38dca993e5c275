# Helpers for the end-to-end tests, sourced by each test_*.sh: a private X
# server (optionally with openbox), a fresh start folder, the program itself,
# screenshots with pixel probes, and xdotool input. Everything a test starts is
# cleaned up on exit, whether the test passed, failed or was interrupted.
#
# Checks record a failure and go on, so one run reports every broken check;
# `finish` ends the test with the verdict. `die` stops at once (nothing sensible
# can follow), `skip` ends with code 77, which CTest reports as skipped.

set -uo pipefail

: "${POMTAR_BIN:?POMTAR_BIN must name the built program}"
: "${POMTAR_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${E2E_OUT:=${TMPDIR:-/tmp}}"
# Seconds to wait for something the program should do; generous, since ctest
# runs these next to the unit tests.
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
# Seconds of pause after input, before waiting for the program to be idle.
E2E_SETTLE=${E2E_SETTLE:-0.05}

APP_TITLE="Pomtar Didi Vuduvedoze"
WIN_W_EXPECTED=765
WIN_H_EXPECTED=220
SCREEN_W=1280
SCREEN_H=1024

E2E_NAME=$(basename "$0" .sh)
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pomtar-e2e.XXXXXX")
E2E_FAILURES=0
E2E_CHECKS=0
XVFB_PID=""
WM_PID=""
APP_PID=""
APP_STATUS=""
START_DIR=""
WIN=""
WIN_X=0 WIN_Y=0 WIN_W=0 WIN_H=0

# ---- reporting -------------------------------------------------------------

say() { printf '%s\n' "$*"; }
check() { E2E_CHECKS=$((E2E_CHECKS + 1)); printf 'check: %s\n' "$*"; }
fail() { E2E_FAILURES=$((E2E_FAILURES + 1)); printf 'FAIL: %s\n' "$*"; }
die() { printf 'FATAL: %s\n' "$*"; _e2e_dump_logs; exit 1; }
skip() { printf 'SKIP: %s\n' "$*"; exit 77; }

finish() {
    if [ "$E2E_FAILURES" -gt 0 ]; then
        say "$E2E_NAME: $E2E_FAILURES of $E2E_CHECKS checks failed"
        _e2e_dump_logs
        exit 1
    fi
    say "$E2E_NAME: all $E2E_CHECKS checks passed"
    exit 0
}

_e2e_dump_logs() {
    local f
    for f in "$E2E_TMP"/app.log "$E2E_TMP"/openbox.log; do
        if [ -s "$f" ]; then
            say "---- $(basename "$f") ----"
            tail -n 40 "$f"
        fi
    done
}

# ---- cleanup ---------------------------------------------------------------

# _e2e_kill PID [SIGNAL]: ends a process and reaps it, with SIGKILL at last.
_e2e_kill() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -s "${2:-TERM}" "$pid" || return 0
    local i
    for i in $(seq 50); do
        kill -0 "$pid" || break
        sleep 0.05
    done
    kill -9 "$pid" && wait "$pid"
    return 0
} 2>/dev/null # also hides bash's "Killed" notice

_e2e_cleanup() {
    local status=$?
    trap - EXIT INT TERM
    _e2e_kill "$APP_PID"
    _e2e_kill "$WM_PID"
    _e2e_kill "$XVFB_PID"
    [ -n "${E2E_WATCHDOG:-}" ] && kill "$E2E_WATCHDOG" 2>/dev/null
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap _e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Every process a test starts is written to pids; the watchdog ends them should
# the test itself be killed without running its trap (a ctest timeout).
_e2e_track() { echo "$1" >>"$E2E_TMP/pids"; }
(
    trap '' INT
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    if [ -f "$E2E_TMP/pids" ]; then
        while read -r pid; do kill -9 "$pid" 2>/dev/null; done <"$E2E_TMP/pids"
    fi
    rm -rf "$E2E_TMP"
) </dev/null >/dev/null 2>&1 &
E2E_WATCHDOG=$!

# ---- waiting ---------------------------------------------------------------

# wait_until TIMEOUT COMMAND...: runs COMMAND every 50 ms until it succeeds
# (returns 0) or TIMEOUT seconds have passed (returns 1).
wait_until() {
    local timeout=$1
    shift
    local end_ns
    # "%.0f", not "%d": mawk caps "%d" at 2^31 - 1, about 2.1 s in nanoseconds.
    end_ns=$(($(date +%s%N) + $(awk -v t="$timeout" 'BEGIN { printf "%.0f", t * 1e9 }')))
    while :; do
        "$@" && return 0
        [ "$(date +%s%N)" -ge "$end_ns" ] && return 1
        sleep 0.05
    done
}

# A process is idle when all its threads sleep and none of its sockets holds
# unread bytes: it has handled every event sent to it so far.
_e2e_pid_idle() {
    local t st
    [ -d "/proc/$1" ] || return 0
    for t in /proc/"$1"/task/*/stat; do
        st=$(sed 's/.*) //' "$t" 2>/dev/null | cut -d' ' -f1)
        case "$st" in S | I | "") ;; Z | X) return 0 ;; *) return 1 ;; esac
    done
    ! ss -xpH 2>/dev/null | awk -v p="pid=$1," 'index($0, p) && $3 > 0 { f = 1 } END { exit !f }'
}

_e2e_all_idle() {
    local pid
    for pid in $XVFB_PID $WM_PID $APP_PID; do
        _e2e_pid_idle "$pid" || return 1
    done
}

# wait_idle: waits (at most E2E_TIMEOUT) until the X server, the window manager
# and the program have each handled all input so far, seen three times in a row.
wait_idle() {
    local n=0 end_ns
    end_ns=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    while [ "$(date +%s%N)" -lt "$end_ns" ]; do
        if _e2e_all_idle; then
            n=$((n + 1))
            [ "$n" -ge 3 ] && return 0
        else
            n=0
        fi
        sleep 0.02
    done
    say "(still busy after ${E2E_TIMEOUT}s)"
}

# settle: lets the program handle what it was sent; a short pause first, since
# the X server passes input on to the program asynchronously.
settle() {
    sleep "$E2E_SETTLE"
    wait_idle
}

# ---- X server and window manager -------------------------------------------

_e2e_xvfb_ready() {
    local n=$1
    kill -0 "$XVFB_PID" 2>/dev/null || return 2
    # The lock file holds the pid of the server that owns the display: make sure
    # it is ours and not a parallel test's that won the same number.
    [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$XVFB_PID" ] || return 1
    xdpyinfo -display ":$n" >/dev/null 2>&1
}

_e2e_xvfb_wait() {
    local n=$1 rc
    local end_ns=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    while :; do
        _e2e_xvfb_ready "$n"
        rc=$?
        [ "$rc" = 0 ] && return 0
        [ "$rc" = 2 ] && return 1
        [ "$(date +%s%N)" -ge "$end_ns" ] && return 1
        sleep 0.05
    done
}

_e2e_wm_ready() {
    kill -0 "$WM_PID" 2>/dev/null || return 1
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_x [--wm]: a fresh 1280x1024 X server on a free display, its root painted
# magenta (#FF00FF) so that whatever lies outside the program's outline shows;
# with --wm, openbox runs on it as well.
start_x() {
    local with_wm=0
    [ "${1:-}" = "--wm" ] && with_wm=1
    local n
    for n in $(seq 120 499); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        Xvfb ":$n" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
            </dev/null >"$E2E_TMP/xvfb.log" 2>&1 &
        XVFB_PID=$!
        _e2e_track "$XVFB_PID"
        if _e2e_xvfb_wait "$n"; then
            export DISPLAY=":$n"
            break
        fi
        _e2e_kill "$XVFB_PID"
        XVFB_PID=""
    done
    [ -n "$XVFB_PID" ] || die "could not start Xvfb on any display from :120 to :499"
    unset WAYLAND_DISPLAY
    xsetroot -solid '#FF00FF' || die "xsetroot failed"
    say "X server $DISPLAY (pid $XVFB_PID)"
    if [ "$with_wm" = 1 ]; then
        openbox --sm-disable </dev/null >"$E2E_TMP/openbox.log" 2>&1 &
        WM_PID=$!
        _e2e_track "$WM_PID"
        wait_until "$E2E_TIMEOUT" _e2e_wm_ready || die "openbox did not come up"
        # openbox may paint the root on start; paint it again.
        xsetroot -solid '#FF00FF'
        say "openbox running (pid $WM_PID)"
    fi
}

# ---- start folder ----------------------------------------------------------

# new_start_dir [with-catalogue]: a fresh empty start folder in START_DIR,
# optionally holding the repository's sample catalogue (skips the test when the
# repository has none yet).
new_start_dir() {
    START_DIR=$(mktemp -d "$E2E_TMP/start.XXXXXX")
    if [ "${1:-}" = "with-catalogue" ]; then
        local cat="$POMTAR_SOURCE_DIR/data/DD.YVT"
        [ -f "$cat" ] || skip "no sample catalogue at $cat yet"
        cp "$cat" "$START_DIR/DD.YVT"
    fi
}

# write_settings: stdin, with its line ends made CR LF, becomes the start
# folder's Tarnholt.Ini.
write_settings() {
    [ -n "$START_DIR" ] || die "write_settings before new_start_dir"
    sed 's/\r$//; s/$/\r/' >"$START_DIR/Tarnholt.Ini"
}

# ini_entries FILE: "Section/Key=Value" for each entry of an INI file, in file
# order (CR at line ends dropped, blank lines and comments skipped).
ini_entries() {
    tr -d '\r' <"$1" | awk '
        /^[ \t]*$/ || /^[ \t]*;/ { next }
        /^\[.*\][ \t]*$/ { sec = $0; sub(/^\[/, "", sec); sub(/\][ \t]*$/, "", sec); next }
        { print sec "/" $0 }'
}

# ---- the program -----------------------------------------------------------

# launch_app: starts the program in the start folder and returns at once, with
# the arguments in E2E_APP_ARGS.
launch_app() {
    [ -n "$START_DIR" ] || die "launch_app before new_start_dir"
    [ -x "$POMTAR_BIN" ] || die "no program at $POMTAR_BIN"
    mkdir -p "$E2E_TMP/runtime" && chmod 700 "$E2E_TMP/runtime"
    # The test runner may ask for the offscreen platform for the widget tests.
    (cd "$START_DIR" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
        LANG=C.UTF-8 LC_ALL= "${E2E_APP_ENV[@]}" "$POMTAR_BIN" "${E2E_APP_ARGS[@]}") \
        </dev/null >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    APP_STATUS=""
    _e2e_track "$APP_PID"
    say "program started (pid $APP_PID) in $START_DIR"
}
E2E_APP_ENV=()
E2E_APP_ARGS=()

app_running() { kill -0 "$APP_PID" 2>/dev/null && [ "$(ps -o stat= -p "$APP_PID" 2>/dev/null | cut -c1)" != Z ]; }

# The program's visible top-level windows, one id a line.
app_windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null; }

# window_types WIN: the words of its _NET_WM_WINDOW_TYPE, e.g. "DIALOG NORMAL".
window_types() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^[^=]*= //p' |
        tr ',' '\n' | sed -n 's/.*WINDOW_TYPE_\([A-Z_]*\).*/\1/p' | tr '\n' ' '
}

is_transient() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; }

# The main window is the program's top-level window that is neither transient
# nor of a dialog, menu or tool-tip type (message boxes and the lists dialog
# are dialogs, the balloon a tool tip).
is_main_candidate() {
    is_transient "$1" && return 1
    case " $(window_types "$1") " in
    *" DIALOG "* | *" TOOLTIP "* | *" POPUP_MENU "* | *" DROPDOWN_MENU "* | *" COMBO "* | \
        *" NOTIFICATION "* | *" SPLASH "* | *" UTILITY "* | *" DND "*) return 1 ;;
    esac
    return 0
}

_e2e_find_main() {
    local w
    for w in $(app_windows); do
        if is_main_candidate "$w"; then
            WIN=$w
            return 0
        fi
    done
    return 1
}

# wait_main_window: waits for the main window; sets WIN and its geometry.
wait_main_window() {
    WIN=""
    if ! wait_until "$E2E_TIMEOUT" _e2e_find_main; then
        app_running || die "the program ended before its main window came up"
        local others
        others=$(app_windows | tr '\n' ' ')
        die "no main window after ${E2E_TIMEOUT}s (other visible windows: ${others:-none})"
    fi
    win_geometry
    say "main window $WIN at $WIN_X,$WIN_Y size ${WIN_W}x${WIN_H}"
}

# start_app [--dismiss]: launch_app, then wait for the main window. With
# --dismiss, message boxes that come up before it are answered with Return
# (DISMISSED counts them).
start_app() {
    launch_app
    if [ "${1:-}" = "--dismiss" ]; then
        dismiss_boxes_until_main
    fi
    wait_main_window
}

dismiss_boxes_until_main() {
    DISMISSED=0
    local end_ns
    end_ns=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    while [ "$(date +%s%N)" -lt "$end_ns" ]; do
        _e2e_find_main && return 0
        if _e2e_find_box; then
            say "answering message box $BOX with Return"
            press_return_on "$BOX"
            wait_until 5 window_gone "$BOX"
            DISMISSED=$((DISMISSED + 1))
        fi
        sleep 0.05
    done
    return 1
}

_e2e_find_box() {
    local w
    for w in $(app_windows); do
        [ "$w" = "$WIN" ] && continue
        case " $(window_types "$w") " in *" TOOLTIP "*) continue ;; esac
        if is_transient "$w" || [[ " $(window_types "$w") " == *" DIALOG "* ]]; then
            BOX=$w
            return 0
        fi
    done
    return 1
}

# wait_message_box: waits for a visible window of the program other than the
# main window (a message box); sets BOX.
wait_message_box() {
    BOX=""
    wait_until "$E2E_TIMEOUT" _e2e_find_box || return 1
    say "message box $BOX: \"$(window_name "$BOX")\""
}

# press_return_on WIN: focuses WIN and presses Return with a real key event.
press_return_on() {
    focus_window "$1"
    xdotool key Return
    settle
}

# focus_window WIN: through the window manager when there is one.
focus_window() {
    if [ -n "$WM_PID" ]; then
        xdotool windowactivate "$1" 2>/dev/null
    else
        xdotool windowfocus "$1" 2>/dev/null
    fi
    settle
}

window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

window_name() { xdotool getwindowname "$1" 2>/dev/null; }

# geometry_of WIN: prints "x y w h" (absolute position of its top-left corner).
geometry_of() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {print x, y, w, h}'
}

# frame_extents WIN: "left right top bottom" of the frame the window manager
# put around WIN; nothing before it has framed the window.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ','
}

# framed WIN: whether the window manager has framed WIN and it is on the screen.
framed() { [ -n "$(frame_extents "$1")" ] && ! window_gone "$1"; }

# outer_geometry_of WIN: "x y w h" of WIN with its frame.
outer_geometry_of() {
    local x y w h el er et eb
    read -r x y w h < <(geometry_of "$1")
    read -r el er et eb < <(frame_extents "$1")
    el=${el:-0} er=${er:-0} et=${et:-0} eb=${eb:-0}
    echo $((x - el)) $((y - et)) $((w + el + er)) $((h + et + eb))
}

# win_geometry: refreshes WIN_X, WIN_Y, WIN_W, WIN_H from the X server.
win_geometry() {
    read -r WIN_X WIN_Y WIN_W WIN_H < <(geometry_of "$WIN")
    [ -n "$WIN_X" ] || die "cannot read the geometry of window $WIN"
}

_e2e_win_at() {
    win_geometry
    [ "$WIN_X" = "$1" ] && [ "$WIN_Y" = "$2" ]
}

# wait_win_at X Y: polls until the main window stands at X,Y (returns 1 on
# timeout, leaving WIN_X/WIN_Y at the last position read).
wait_win_at() { wait_until "${3:-$E2E_TIMEOUT}" _e2e_win_at "$1" "$2"; }

# stop_app: ends the program at once, without closing its window (SIGTERM
# would have it save its settings).
stop_app() {
    _e2e_kill "$APP_PID" KILL
    APP_PID=""
    WIN=""
}

# wait_app_exit: waits for the program to end; sets APP_STATUS to its code.
wait_app_exit() {
    wait_until "${1:-$E2E_TIMEOUT}" eval '! app_running' || return 1
    wait "$APP_PID" 2>/dev/null
    APP_STATUS=$?
    APP_PID=""
    return 0
}

# pointer_window: the top-level window under the pointer (the root window's id
# when the pointer is over no window of any program).
pointer_window() { xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
root_window() { printf '%d\n' "$(xwininfo -root | awk '/Window id:/ { print $4; exit }')"; }

# ---- screenshots and pixels ------------------------------------------------

# shot FILE: the whole screen as PNG, plus FILE.rgb (raw 8-bit RGB) for probes.
shot() {
    import -display "$DISPLAY" -window root "$1" || die "screenshot failed"
    _e2e_raw "$1"
}

_e2e_raw() {
    convert "$1" -depth 8 "rgb:$1.rgb" || die "cannot convert $1"
    identify -format '%w %h' "$1" >"$1.size"
}

# pixel FILE X Y: "r,g,b" of the screenshot's pixel at X,Y.
pixel() {
    local file=$1 x=$2 y=$3 w h
    [ -f "$file.rgb" ] || _e2e_raw "$file"
    read -r w h <"$file.size"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ "$x" -ge "$w" ] || [ "$y" -ge "$h" ]; then
        echo "off-screen"
        return 0
    fi
    od -An -tu1 -j $(((y * w + x) * 3)) -N3 "$file.rgb" | awk '{printf "%d,%d,%d\n", $1, $2, $3}'
}

# colour_near "r,g,b" R G B TOL: whether every channel lies within TOL.
colour_near() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ -n "${b:-}" ] || return 1
    local d
    for d in $((r - $2)) $((g - $3)) $((b - $4)); do
        [ "${d#-}" -le "$5" ] || return 1
    done
}

# expect_pixel FILE X Y R G B [TOL [WHAT]]: the screen pixel at X,Y is R,G,B.
expect_pixel() {
    local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-0} what=${8:-}
    local got
    got=$(pixel "$file" "$x" "$y")
    check "screen ($x,$y) is $r,$g,$b${what:+ ($what)}"
    colour_near "$got" "$r" "$g" "$b" "$tol" ||
        fail "screen pixel ($x,$y) is $got, expected $r,$g,$b (tolerance $tol)${what:+: $what}"
}

# expect_pixel_not FILE X Y R G B [TOL [WHAT]]: the pixel is not near R,G,B.
expect_pixel_not() {
    local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-0} what=${8:-}
    local got
    got=$(pixel "$file" "$x" "$y")
    check "screen ($x,$y) is not $r,$g,$b${what:+ ($what)}"
    if [ "$got" = off-screen ] || colour_near "$got" "$r" "$g" "$b" "$tol"; then
        fail "screen pixel ($x,$y) is $got, expected anything but $r,$g,$b${what:+: $what}"
    fi
}

# Window-relative forms: X Y count from the main window's top-left corner as
# last read by win_geometry.
win_pixel() { pixel "$1" $((WIN_X + $2)) $((WIN_Y + $3)); }

expect_win_pixel() {
    local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-0} what=${8:-}
    local got
    got=$(win_pixel "$file" "$x" "$y")
    check "window ($x,$y) is $r,$g,$b${what:+ ($what)}"
    colour_near "$got" "$r" "$g" "$b" "$tol" ||
        fail "window pixel ($x,$y) is $got, expected $r,$g,$b (tolerance $tol)${what:+: $what}"
}

expect_win_pixel_not() {
    local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-0} what=${8:-}
    local got
    got=$(win_pixel "$file" "$x" "$y")
    check "window ($x,$y) is not $r,$g,$b${what:+ ($what)}"
    if [ "$got" = off-screen ] || colour_near "$got" "$r" "$g" "$b" "$tol"; then
        fail "window pixel ($x,$y) is $got, expected anything but $r,$g,$b${what:+: $what}"
    fi
}

# count_colour FILE X Y W H R G B [TOL]: how many pixels of the screen
# rectangle (X,Y) size WxH lie within TOL of R,G,B.
count_colour() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8 tol=${9:-0}
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        awk -v r="$r" -v g="$g" -v b="$b" -v t="$tol" '
            function abs(v) { return v < 0 ? -v : v }
            NR > 1 {
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s)
                split(s, c, ",")
                if (abs(c[1] - r) <= t && abs(c[2] - g) <= t && abs(c[3] - b) <= t) n++
            }
            END { print n + 0 }'
}

# expect_win_area FILE X Y W H R G B [TOL [WHAT]]: every pixel of the window
# rectangle (X,Y) size WxH is R,G,B.
expect_win_area() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8 tol=${9:-0} what=${10:-}
    local n
    check "window rectangle ($x,$y) ${w}x$h is all $r,$g,$b${what:+ ($what)}"
    n=$(count_colour "$file" $((WIN_X + x)) $((WIN_Y + y)) "$w" "$h" "$r" "$g" "$b" "$tol")
    [ "$n" = $((w * h)) ] ||
        fail "window rectangle ($x,$y) ${w}x$h: only $n of $((w * h)) pixels are $r,$g,$b${what:+: $what}"
}

# text_lines FILE X Y W H: the lines of dark ink (luma below half) in a screen
# rectangle, top to bottom, one "top bottom left right" (absolute, inclusive) a
# line; rows with ink that touch each other form one line.
text_lines() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        awk -v ox="$x" -v oy="$y" '
            NR > 1 {
                split($1, p, /[,:]/)
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s)
                split(s, c, ",")
                if (0.299 * c[1] + 0.587 * c[2] + 0.114 * c[3] < 128) {
                    px = p[1] + 0; py = p[2] + 0
                    if (!(py in lo) || px < lo[py]) lo[py] = px
                    if (!(py in hi) || px > hi[py]) hi[py] = px
                    if (py > maxy) maxy = py
                }
            }
            END {
                open = 0
                for (r = 0; r <= maxy + 1; r++) {
                    if (r in lo) {
                        if (!open) { top = r; l = lo[r]; rr = hi[r]; open = 1 }
                        if (lo[r] < l) l = lo[r]
                        if (hi[r] > rr) rr = hi[r]
                    } else if (open) {
                        print oy + top, oy + r - 1, ox + l, ox + rr
                        open = 0
                    }
                }
            }'
}

# text_lines_within FILE X Y W H R G B: like text_lines, but in each row only
# the ink between the row's first and last pixel of colour R,G,B counts, so
# the border of a filled shape is left out and only what lies on it is found.
text_lines_within() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        awk -v ox="$x" -v oy="$y" -v R="$6" -v G="$7" -v B="$8" '
            function abs(v) { return v < 0 ? -v : v }
            NR > 1 {
                split($1, p, /[,:]/)
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s)
                split(s, c, ",")
                px = p[1] + 0; py = p[2] + 0
                if (abs(c[1] - R) <= 3 && abs(c[2] - G) <= 3 && abs(c[3] - B) <= 3) {
                    if (!(py in f) || px < f[py]) f[py] = px
                    if (!(py in l) || px > l[py]) l[py] = px
                }
                if (0.299 * c[1] + 0.587 * c[2] + 0.114 * c[3] < 128) { ink[py, px] = 1 }
                if (py > maxy) maxy = py
            }
            END {
                open = 0
                for (r = 0; r <= maxy + 1; r++) {
                    lo = -1; hi = -1
                    if (r in f)
                        for (q = f[r] + 1; q < l[r]; q++)
                            if ((r, q) in ink) { if (lo < 0) lo = q; hi = q }
                    if (lo >= 0) {
                        if (!open) { top = r; a = lo; z = hi; open = 1 }
                        if (lo < a) a = lo
                        if (hi > z) z = hi
                    } else if (open) {
                        print oy + top, oy + r - 1, ox + a, ox + z
                        open = 0
                    }
                }
            }'
}

# text_width TEXT [bold]: the width of TEXT's dark ink, as text_lines measures
# it, in the program's font as the program draws it in black on white (by the
# text_width tool built with the tests, POMTAR_TEXT_WIDTH).
text_width() { text_width_on 255,255,255 "$@"; }

# text_width_on R,G,B TEXT [bold]: the same for black text on that fill, where
# the blend at the glyphs' edges comes out darker or lighter.
text_width_on() {
    [ -x "${POMTAR_TEXT_WIDTH:-}" ] || die "POMTAR_TEXT_WIDTH must name the built text_width tool"
    local args=(--on "$1")
    [ "${3:-}" = "bold" ] && args+=(--bold)
    "$POMTAR_TEXT_WIDTH" "${args[@]}" "$2" 2>/dev/null
}

# width_matches GOT WANT: whether a measured ink width fits a text_width, with
# room for Qt's and ImageMagick's different glyph placement (about 1 in 50).
width_matches() {
    local d=$(($1 - $2)) tol=$((1 + $2 / 50))
    [ "${d#-}" -le "$tol" ]
}

# count_saturated FILE X Y W H: pixels of a screen rectangle whose channels
# differ by more than 100 (a coloured icon rather than grey or black).
count_saturated() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
        awk 'NR > 1 {
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s)
                split(s, c, ",")
                mx = c[1]; mn = c[1]
                for (i = 2; i <= 3; i++) { if (c[i] > mx) mx = c[i]; if (c[i] < mn) mn = c[i] }
                if (mx - mn > 100) n++
            }
            END { print n + 0 }'
}

# crop_window FILE OUT: the main window's 765x220 area of a screenshot.
crop_window() {
    convert "$1" -crop "${WIN_W_EXPECTED}x${WIN_H_EXPECTED}+${WIN_X}+${WIN_Y}" +repage "$2"
}

# keep_shot FILE NAME: copies a screenshot to E2E_OUT for a look after a failure.
keep_shot() {
    mkdir -p "$E2E_OUT" && cp "$1" "$E2E_OUT/$E2E_NAME-$2.png"
}

# The main window's outline: left top right bottom (right and bottom exclusive).
OUTLINE_RECTS=(
    "1 0 7 1" "752 0 758 1" "0 1 8 5" "751 1 758 5" "0 5 758 19"
    "1 19 758 20" "8 20 751 194" "1 194 7 195" "8 194 751 195" "752 194 758 195"
    "0 195 758 209" "0 209 8 213" "751 209 758 213" "1 213 8 214" "752 213 758 214"
)

# outline_mask OUT: a 765x220 picture, white inside the outline, black outside.
outline_mask() {
    local draw="" r l t rr b
    for r in "${OUTLINE_RECTS[@]}"; do
        read -r l t rr b <<<"$r"
        draw+=" rectangle $l,$t $((rr - 1)),$((b - 1))"
    done
    convert -size "${WIN_W_EXPECTED}x${WIN_H_EXPECTED}" xc:black -fill white -draw "$draw" "$1"
}

# expect_outline FILE [BACK]: across the whole 765x220 window area, exactly the
# pixels outside the outline show the background colour BACK (default the
# magenta root). Writes the mismatches to E2E_OUT on failure.
expect_outline() {
    local file=$1 back=${2:-#FF00FF} n
    outline_mask "$E2E_TMP/outline-expected.png"
    crop_window "$file" "$E2E_TMP/outline-crop.png"
    convert "$E2E_TMP/outline-crop.png" -fill white +opaque "$back" -fill black -opaque "$back" \
        "$E2E_TMP/outline-actual.png"
    check "every pixel of the window area outside the outline shows the background, and none inside"
    n=$(compare -metric AE "$E2E_TMP/outline-expected.png" "$E2E_TMP/outline-actual.png" \
        "$E2E_TMP/outline-diff.png" 2>&1 >/dev/null)
    if [ "$n" != 0 ]; then
        mkdir -p "$E2E_OUT"
        cp "$E2E_TMP/outline-diff.png" "$E2E_OUT/$E2E_NAME-outline-diff.png"
        fail "$n pixels of the window area disagree with the outline (see $E2E_OUT/$E2E_NAME-outline-diff.png)"
    fi
}

# The score grid after the first show: its top-left corner in the window, the
# column widths; each cell is followed by a 1-pixel line, rows are 21 high.
GRID_X=9
GRID_Y=21
GRID_COL_W=(40 50 39 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33)
GRID_ROW_H=21

# cell_left C, cell_top R: window coordinates of a cell's first pixel.
cell_left() {
    local c x=$GRID_X
    for ((c = 0; c < $1; c++)); do x=$((x + GRID_COL_W[c] + 1)); done
    echo "$x"
}
cell_top() { echo $((GRID_Y + $1 * (GRID_ROW_H + 1))); }
cell_width() { echo "${GRID_COL_W[$1]}"; }

# ---- input -----------------------------------------------------------------

# Pointer positions are window-relative (main window, as last read) unless the
# helper's name ends in _abs.
mouse_move_abs() { xdotool mousemove -- "$1" "$2"; settle; }
mouse_move() { mouse_move_abs $((WIN_X + $1)) $((WIN_Y + $2)); }
mouse_down() { xdotool mousedown "${1:-1}"; settle; }
mouse_up() { xdotool mouseup "${1:-1}"; settle; }
click() { xdotool mousemove -- $((WIN_X + $1)) $((WIN_Y + $2)) click "${3:-1}"; settle; }
key() { xdotool key "$@"; settle; }
type_text() { xdotool type --delay 30 -- "$1"; settle; }

# drag_abs X0 Y0 X1 Y1 [STEPS]: left press at X0,Y0, moves in STEPS steps to
# X1,Y1, release there.
drag_abs() {
    local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-5} i
    xdotool mousemove -- "$x0" "$y0"
    settle
    xdotool mousedown 1
    settle
    for i in $(seq 1 "$steps"); do
        xdotool mousemove -- $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        settle
    done
    xdotool mouseup 1
    settle
}

# drag WX WY DX DY [STEPS]: a press at window point WX,WY moved by DX,DY.
drag() { drag_abs $((WIN_X + $1)) $((WIN_Y + $2)) $((WIN_X + $1 + $3)) $((WIN_Y + $2 + $4)) "${5:-5}"; }
