#!/usr/bin/env bash
# Dragging with openbox (or, with --no-wm, without a window manager, where the
# program moves itself): a press anywhere on the title strip, its title or its
# corner pictures moves the window with the pointer; a press on the body, the
# grid, the link strip or the bottom strip does not; a double click on the
# title strip changes nothing.
source "$(dirname "$0")/lib.sh"

if [ "${1:-}" = "--no-wm" ]; then
    start_x
else
    start_x --wm
fi
new_start_dir
write_settings <<'EOF'
[Form]
Left=200
Top=300
EOF
# The window comes up under the pointer, as it often does on a desktop.
mouse_move_abs 640 512
start_app --dismiss

X=$WIN_X
Y=$WIN_Y

# expect_drag WX WY DX DY WHAT: a press at window point WX,WY moved by DX,DY
# moves the window by DX,DY.
expect_drag() {
    local wx=$1 wy=$2 dx=$3 dy=$4 what=$5
    check "a drag by ($dx,$dy) from $what at window ($wx,$wy) moves the window by as much"
    drag "$wx" "$wy" "$dx" "$dy"
    if wait_win_at $((X + dx)) $((Y + dy)); then
        X=$((X + dx))
        Y=$((Y + dy))
    else
        fail "after a drag from $what the window is at $WIN_X,$WIN_Y, expected $((X + dx)),$((Y + dy))"
        X=$WIN_X
        Y=$WIN_Y
    fi
}

# expect_no_drag WX WY WHAT: a press at window point WX,WY moved by (60,30)
# leaves the window where it is.
expect_no_drag() {
    local wx=$1 wy=$2 what=$3
    check "a drag from $what at window ($wx,$wy) does not move the window"
    drag "$wx" "$wy" 60 30
    settle
    win_geometry
    if [ "$WIN_X,$WIN_Y" != "$X,$Y" ]; then
        fail "a drag from $what moved the window to $WIN_X,$WIN_Y (it was at $X,$Y)"
        X=$WIN_X
        Y=$WIN_Y
    fi
}

# Moves stay clear of the screen's edges, where openbox resists.
expect_drag 300 10 50 40 "the title strip"
expect_no_drag 8 100 "the black body"
expect_no_drag 300 20 "the black body above the grid"
expect_no_drag 400 100 "the grid"
expect_no_drag 250 184 "the link strip"
expect_no_drag 400 200 "the bottom strip"
expect_no_drag 754 203 "the bottom-right knob"
expect_drag 392 10 30 20 "the title text"
expect_drag 4 10 25 15 "the top-left corner picture"
expect_drag 754 8 -40 -10 "the top-right corner picture"
expect_drag 600 12 10 10 "the top rod"

check "a double click on the title strip changes neither place nor size"
mouse_move 300 17
xdotool click --repeat 2 --delay 80 1
settle
win_geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "$X,$Y,765,220" ] ||
    fail "after a double click the window is ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y (was 765x220 at $X,$Y)"

check "a click on the title strip moves nothing, not even with the pointer going on afterwards"
mouse_move 300 10
xdotool click 1
settle
mouse_move 380 70
mouse_move 420 110
win_geometry
if [ "$WIN_X,$WIN_Y" != "$X,$Y" ]; then
    fail "after a click on the title strip the window followed the pointer to $WIN_X,$WIN_Y (it was at $X,$Y)"
    # Ends the move that the click left going (openbox puts the window back).
    xdotool key Escape
    settle
    win_geometry
    X=$WIN_X
    Y=$WIN_Y
fi

# Whatever a failed check above left behind, the window still ends where the
# drags that should move it put it, and no other drag moved it late.
check "after all drags the window stands at $X,$Y"
win_geometry
[ "$WIN_X,$WIN_Y" = "$X,$Y" ] || fail "the window ended at $WIN_X,$WIN_Y, expected $X,$Y"
check "the program still runs"
app_running || fail "the program ended"

# A second run on the same desktop: its first drag must move the window as far
# as in the first.
stop_app
start_app --dismiss
X=$WIN_X
Y=$WIN_Y
expect_drag 300 10 50 40 "the title strip, in a second run"

finish
