#!/usr/bin/env bash
# Balloon hints: resting the pointer on a height box shows "Select a board
# height", on a code box "Enter a valid dive", in a shaped balloon of the info
# colour above and to the right of the pointer; where that does not fit (the
# window partly above the screen) the balloon goes below and to the left.
source "$(dirname "$0")/lib.sh"

INFO=(255 255 225)

_find_balloon() {
    local w
    for w in $(app_windows); do
        [ "$w" = "$WIN" ] && continue
        BALLOON=$w
        return 0
    done
    return 1
}
_no_balloon() { ! _find_balloon; }

# rest_on WX WY: moves the pointer in from the left onto window point WX,WY and
# waits for a balloon; sets BALLOON, BX BY BW BH and PX PY (the pointer).
# The moves go in one command: a pause between them as long as the hint's delay
# (a busy machine makes one) would rightly bring the balloon up on the way.
rest_on() {
    xdotool mousemove -- $((WIN_X + $1 - 30)) $((WIN_Y + $2)) \
        mousemove -- $((WIN_X + $1 - 10)) $((WIN_Y + $2)) mousemove -- $((WIN_X + $1)) $((WIN_Y + $2))
    settle
    PX=$((WIN_X + $1))
    PY=$((WIN_Y + $2))
    BALLOON=""
    wait_until "$E2E_TIMEOUT" _find_balloon || return 1
    settle
    read -r BX BY BW BH < <(geometry_of "$BALLOON")
    say "balloon ${BW}x$BH at $BX,$BY for the pointer at $PX,$PY"
}

# expect_balloon TEXT WHAT CX CY CW CH: the balloon now up shows TEXT on the
# info colour and is shaped: its bounding box's corners show what lay there
# before, except where the pointer rests (the nose) and over the hovered
# control (window rectangle CX,CY size CWxCH), whose look may change on hover.
expect_balloon() {
    local text=$1 what=$2 cx=$((WIN_X + $3)) cy=$((WIN_Y + $4)) cw=$5 ch=$6 n lines widest want d e
    shot "$E2E_TMP/hint.png"
    check "the balloon for $what is filled with the info colour"
    n=$(count_colour "$E2E_TMP/hint.png" "$BX" "$BY" "$BW" "$BH" "${INFO[@]}" 3)
    [ "$n" -ge 200 ] || fail "only $n pixels of the info colour ${INFO[*]} in the balloon for $what"
    check "the balloon for $what shows \"$text\" on one line"
    lines=$(text_lines_within "$E2E_TMP/hint.png" "$BX" "$BY" "$BW" "$BH" "${INFO[@]}" |
        awk '$2 - $1 >= 5')
    want=$(text_width "$text")
    if [ "$(grep -c . <<<"$lines")" != 1 ]; then
        fail "the balloon for $what shows $(grep -c . <<<"$lines") lines of text, expected one"
    else
        read -r t b l r <<<"$lines"
        widest=$((r - l + 1))
        width_matches "$widest" "$want" ||
            fail "the balloon's text for $what is $widest pixels wide; \"$text\" would be $want"
    fi
    check "the balloon for $what has a rounded outline: its box's corners show what lies behind"
    for p in "$BX $BY" "$((BX + BW - 1)) $BY" "$BX $((BY + BH - 1))"; do
        read -r x y <<<"$p"
        if [ "$x" -ge $((cx - 1)) ] && [ "$x" -le $((cx + cw)) ] &&
            [ "$y" -ge $((cy - 1)) ] && [ "$y" -le $((cy + ch)) ]; then
            continue
        fi
        d=$((x - PX)) e=$((y - PY))
        [ "${d#-}" -le 3 ] && [ "${e#-}" -le 3 ] && continue
        [ "$(pixel "$E2E_TMP/hint.png" "$x" "$y")" = "$(pixel "$E2E_TMP/before.png" "$x" "$y")" ] ||
            fail "the balloon's corner pixel ($x,$y) is $(pixel "$E2E_TMP/hint.png" "$x" "$y"), the screen behind it $(pixel "$E2E_TMP/before.png" "$x" "$y")"
    done
    [ "$E2E_FAILURES" = 0 ] || keep_shot "$E2E_TMP/hint.png" "$(tr ' ' - <<<"$what")"
}

# expect_gone: moving onto the grid's header (no hint there) hides the balloon.
expect_gone() {
    check "the balloon goes when the pointer leaves the box"
    mouse_move 400 30
    wait_until "$E2E_TIMEOUT" _no_balloon || fail "the balloon is still up after the pointer left the box"
}

start_x

say "-- room above the boxes"
new_start_dir
write_settings <<'EOF'
[Form]
Left=100
Top=400
EOF
start_app --dismiss
# Without a window manager nothing activates the window, as a desktop would.
focus_window "$WIN"
[ "$WIN_X,$WIN_Y" = "100,400" ] || say "(the window is at $WIN_X,$WIN_Y, not at the stored 100,400)"
mouse_move_abs 1270 1010
shot "$E2E_TMP/before.png"

check "resting the pointer on height box 1 shows a balloon"
if rest_on 60 50; then
    check "the balloon lies above and to the right of the pointer"
    if [ $((BY + BH)) -gt $((PY + 8)) ] || [ "$BY" -lt $((PY - 120)) ] ||
        [ "$BX" -lt $((PX - 8)) ] || [ "$BX" -gt $((PX + 40)) ]; then
        fail "the balloon (${BW}x$BH at $BX,$BY) is not above and to the right of the pointer at $PX,$PY"
    fi
    expect_balloon "Select a board height" "a height box" 50 43 50 21
    expect_gone
else
    fail "no balloon came up over height box 1"
fi

check "resting the pointer on code box 1 shows a balloon"
if rest_on 125 52; then
    expect_balloon "Enter a valid dive" "a code box" 101 43 40 21
    expect_gone
else
    fail "no balloon came up over code box 1"
fi
stop_app

say "-- no room above the boxes: the window stands partly above the screen"
new_start_dir
write_settings <<'EOF'
[Form]
Left=300
Top=-40
EOF
start_app --dismiss
focus_window "$WIN"
if [ "$WIN_X,$WIN_Y" != "300,-40" ]; then
    say "(part skipped: the window is at $WIN_X,$WIN_Y, not at the stored 300,-40)"
else
    mouse_move_abs 1270 1010
    shot "$E2E_TMP/before.png"
    check "resting the pointer on height box 1 shows a balloon"
    if rest_on 60 50; then
        check "the balloon lies below and to the left of the pointer"
        if [ "$BY" -lt $((PY - 8)) ] || [ "$BY" -gt $((PY + 40)) ] ||
            [ $((BX + BW)) -gt $((PX + 8)) ] || [ $((BX + BW)) -lt $((PX - 40)) ]; then
            fail "the balloon (${BW}x$BH at $BX,$BY) is not below and to the left of the pointer at $PX,$PY"
        fi
        expect_balloon "Select a board height" "a height box near the top edge" 50 43 50 21
    else
        fail "no balloon came up over height box 1"
    fi
fi

finish
