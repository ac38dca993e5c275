#!/usr/bin/env bash
# Start-up: without a catalogue its message comes up on its own, centred,
# before the main window; after OK the main window comes up and nothing else
# is shown. With the catalogue no message comes up at all.
source "$(dirname "$0")/lib.sh"

_first_window() { _e2e_find_main || _e2e_find_box; }

start_x

say "-- no catalogue in the start folder"
new_start_dir
launch_app
wait_until "$E2E_TIMEOUT" _first_window || die "no window came up within ${E2E_TIMEOUT}s"
check "a message box comes up before the main window"
if _e2e_find_main; then
    fail "the main window came up before (or without) the missing-catalogue message"
    WIN=""
fi
if wait_message_box; then
    shot "$E2E_TMP/box.png"
    check "the message box is captioned \"$APP_TITLE\""
    name=$(window_name "$BOX")
    [ "$name" = "$APP_TITLE" ] || fail "the message box is captioned \"$name\""
    check "the message box is centred on the screen"
    read -r bx by bw bh < <(geometry_of "$BOX")
    cx=$((bx + bw / 2)) cy=$((by + bh / 2))
    if [ $((cx - SCREEN_W / 2)) -lt -2 ] || [ $((cx - SCREEN_W / 2)) -gt 2 ] ||
        [ $((cy - SCREEN_H / 2)) -lt -2 ] || [ $((cy - SCREEN_H / 2)) -gt 2 ]; then
        fail "the message box (${bw}x$bh at $bx,$by) has its centre at $cx,$cy, not at the screen's centre"
    fi
    check "the message box shows the three lines of the missing-catalogue message"
    expected=("Could not find the DD List" "Please make sure you have run the installation"
        "and that file DD.YVT  exists.")
    mapfile -t lines < <(text_lines "$E2E_TMP/box.png" "$bx" "$by" "$bw" "$bh")
    if [ "${#lines[@]}" -lt 3 ]; then
        fail "the message box shows ${#lines[@]} line(s) of ink, expected three lines of text and a button"
    else
        for i in 0 1 2; do
            read -r t b l r <<<"${lines[$i]}"
            want=$(text_width "${expected[$i]}")
            got=$((r - l + 1))
            if ! width_matches "$got" "$want"; then
                fail "line $((i + 1)) of the message box is $got pixels wide; \"${expected[$i]}\" would be $want"
            fi
        done
        check "the plain message box has no icon"
        read -r t b l r <<<"${lines[2]}"
        n=$(count_saturated "$E2E_TMP/box.png" "$bx" "$by" "$bw" $((b - by + 1)))
        [ "$n" = 0 ] || fail "$n coloured pixels beside the message text: the box shows an icon"
    fi
    check "no main window shows while the message box is up"
    settle
    _e2e_find_main && fail "the main window shows while the missing-catalogue message is up"
    WIN=""
    press_return_on "$BOX"
    check "Return closes the message box"
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the message box is still up after Return"
    [ "$E2E_FAILURES" = 0 ] || keep_shot "$E2E_TMP/box.png" box
else
    fail "no message box came up without a catalogue"
fi

check "after the message the main window comes up, and no further message"
dismiss_boxes_until_main || die "no main window after the message box"
[ "$DISMISSED" = 0 ] || fail "$DISMISSED further message box(es) came up before the main window"
wait_main_window
settle
_e2e_find_box && fail "a message box came up after the main window"
check "the program is still running"
app_running || fail "the program ended"
stop_app

say "-- the sample catalogue in the start folder"
if [ -f "$POMTAR_SOURCE_DIR/data/DD.YVT" ]; then
    new_start_dir with-catalogue
    launch_app
    wait_until "$E2E_TIMEOUT" _first_window || die "no window came up within ${E2E_TIMEOUT}s"
    check "with the catalogue the main window comes up without any message"
    _e2e_find_main || fail "a message box came up with the catalogue present"
    dismiss_boxes_until_main
    stop_app
else
    say "(part skipped: no sample catalogue at $POMTAR_SOURCE_DIR/data/DD.YVT yet)"
fi

finish
