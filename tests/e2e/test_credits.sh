#!/usr/bin/env bash
# "[ Credits ]": a modal message box captioned with the program's title, with
# no icon, centred on the screen, showing two lines of text, the second one
# indented by its leading blanks; Esc closes it, and so does Enter, and the
# program goes on.
source "$(dirname "$0")/flows.sh"

LINE1="This program was written for my lovely wife"
LINE2="by the Pomtar, her loving husband"

start_x --wm
new_start_dir with-catalogue
start_app --dismiss

# open_credits: the link, then the box; sets BOX.
open_credits() {
    click_link credits
    check "a click on \"[ Credits ]\" brings up a box captioned \"$APP_TITLE\""
    wait_window_named "$APP_TITLE" || {
        fail "no window captioned \"$APP_TITLE\" besides the main window after a click on \"[ Credits ]\""
        return 1
    }
    make_active "$BOX"
}

# expect_box_closed_by KEY: KEY closes the box, the main window stays.
expect_box_closed_by() {
    key "$1"
    check "$1 closes the credits box"
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the credits box is still up after $1"
    check "the program goes on after $1, its main window up"
    if app_running; then
        window_gone "$WIN" && fail "the main window is gone after $1"
    else
        fail "the program ended after $1 on the credits box"
    fi
}

say "-- the box"
if open_credits; then
    shot "$E2E_TMP/credits.png"
    S=$E2E_TMP/credits.png

    check "the box is centred on the screen, its frame included"
    [ -z "$WM_PID" ] || wait_until "$E2E_TIMEOUT" framed "$BOX" ||
        fail "the window manager put no frame around the credits box"
    read -r fx fy fw fh < <(outer_geometry_of "$BOX")
    dx=$((2 * fx + fw - SCREEN_W)) dy=$((2 * fy + fh - SCREEN_H))
    # Twice the offset of the centre, so that odd sizes leave no half pixel.
    if [ "${dx#-}" -gt 4 ] || [ "${dy#-}" -gt 4 ]; then
        fail "the box with its frame (${fw}x$fh at $fx,$fy) has its centre at $((fx + fw / 2)),$((fy + fh / 2)), not at the screen's centre $((SCREEN_W / 2)),$((SCREEN_H / 2))"
    fi

    # Lines of ink at least 5 rows high: the text lines, then the button row.
    mapfile -t lines < <(text_lines "$S" "$BOX_X" "$BOX_Y" "$BOX_W" "$BOX_H" | awk '$2 - $1 >= 4')
    check "the box shows two lines of text above its button"
    if [ "${#lines[@]}" != 3 ]; then
        fail "the box shows ${#lines[@]} line(s) of ink, expected two lines of text and a button"
    else
        read -r t1 b1 l1 r1 <<<"${lines[0]}"
        read -r t2 b2 l2 r2 <<<"${lines[1]}"
        check "the first line reads \"$LINE1\" (by its width)"
        want=$(text_width "$LINE1")
        width_matches $((r1 - l1 + 1)) "$want" || fail "the first line is $((r1 - l1 + 1)) pixels wide; \"$LINE1\" is $want"
        check "the second line reads \"$LINE2\" (by its width)"
        want=$(text_width "$LINE2")
        width_matches $((r2 - l2 + 1)) "$want" || fail "the second line is $((r2 - l2 + 1)) pixels wide; \"$LINE2\" is $want"
        # Four blanks are about 12 pixels in the program's font.
        check "the second line starts four blanks further right than the first"
        [ $((l2 - l1)) -ge 8 ] || fail "the second line starts $((l2 - l1)) pixels right of the first"
        check "the box shows no icon"
        n=$(count_saturated "$S" "$BOX_X" "$BOX_Y" "$BOX_W" $((b2 + 3 - BOX_Y)))
        [ "$n" = 0 ] || fail "$n coloured pixels beside the text: the box shows an icon"
    fi

    check "while the box is up the main window takes no clicks"
    click_link remember
    _e2e_find_named "$REMEMBER_TITLE" && fail "\"[ Remember This List ]\" answered a click while the credits box was up"
    _e2e_find_named "$APP_TITLE" || fail "the credits box went away on a click on the main window"
    make_active "$BOX"
    expect_box_closed_by Escape
    [ "$E2E_FAILURES" = 0 ] || keep_shot "$S" box
fi

say "-- Enter"
if open_credits; then
    expect_box_closed_by Return
fi

say "-- the program still works: \"[ Exit ]\""
exit_app

finish
