#!/usr/bin/env bash
# The lists dialog over three runs. First three sheets are remembered as "One",
# "Two" and "Three" and written at exit. Next, "[ My Dive Lists ]" shows them
# with the current list highlighted; "One" is deleted, "Two" renamed "Second"
# and opened into the sheet; the exit writes two lists and leaves the keys of
# the third. Last, the dialog closed with C and with Alt+C changes nothing but
# the current list, which the exit writes as 0. A fourth run checks that Esc
# deletes, and that the window can still be dragged after the dialog.
source "$(dirname "$0")/flows.sh"

start_x --wm
new_start_dir with-catalogue

# open_lists: "[ My Dive Lists ]", then the dialog, active; sets BOX.
open_lists() {
    click_link lists
    check "\"[ My Dive Lists ]\" brings up the dialog \"$LISTS_TITLE\""
    if ! wait_window_named "$LISTS_TITLE"; then
        fail "no window captioned \"$LISTS_TITLE\" after a click on \"[ My Dive Lists ]\""
        return 1
    fi
    make_active "$BOX"
}

# expect_dialog_placed: the dialog BOX, on its first showing in a run, comes up
# with its frame 478 x 290, centred on the main window but not above the screen,
# and stays there.
expect_dialog_placed() {
    local fx fy fw fh gx gy gw gh wx wy
    check "the dialog, frame included, is 478 x 290, centred on the main window but not above the screen"
    wait_until "$E2E_TIMEOUT" framed "$BOX" || fail "the window manager put no frame around the dialog"
    read -r fx fy fw fh < <(outer_geometry_of "$BOX")
    wx=$((WIN_X + (765 - 478) / 2)) wy=$((WIN_Y + (220 - 290) / 2))
    [ "$wy" -lt 0 ] && wy=0
    [ "$fx,$fy,$fw,$fh" = "$wx,$wy,478,290" ] ||
        fail "the dialog with its frame is ${fw}x$fh at $fx,$fy, expected 478x290 at $wx,$wy"
    check "the dialog stays where it first showed"
    settle
    read -r gx gy gw gh < <(outer_geometry_of "$BOX")
    [ "$gx,$gy,$gw,$gh" = "$fx,$fy,$fw,$fh" ] ||
        fail "the dialog moved from ${fw}x$fh at $fx,$fy to ${gw}x$gh at $gx,$gy after it showed"
}

# expect_lists_text FILE C N TEXT: the dialog's cell (C,N) shows TEXT (empty:
# nothing), told by its width.
expect_lists_text() {
    local got want
    got=$(lists_text_width "$1" "$2" "$3")
    check "the dialog's cell ($2,$3) shows \"$4\""
    if [ -z "$4" ]; then
        [ "$got" = 0 ] || fail "the dialog's cell ($2,$3) shows text $got pixels wide, expected none"
    else
        want=$(text_width "$4")
        width_matches "$got" "$want" || fail "the dialog's cell ($2,$3) shows text $got pixels wide; \"$4\" is $want"
    fi
}

# expect_highlight FILE N...: exactly the dialog's rows N... of rows 1 to 4
# are highlighted.
expect_highlight() {
    local file=$1 r
    shift
    for r in 1 2 3 4; do
        if [[ " $* " == *" $r "* ]]; then
            check "the dialog's row $r is highlighted"
            lists_row_highlighted "$file" "$r" || fail "the dialog's row $r is not highlighted"
        else
            check "the dialog's row $r is not highlighted"
            lists_row_highlighted "$file" "$r" && fail "the dialog's row $r is highlighted"
        fi
    done
}

# expect_sheet FILE HEIGHT ROWS...: all six height boxes show HEIGHT; exactly
# the rows ROWS... have scores.
expect_sheet() {
    local file=$1 height=$2 r
    shift 2
    for r in 1 2 3 4 5 6; do expect_height_box "$file" "$r" "$height"; done
    for r in 1 2 3 4 5 6; do
        if [[ " $* " == *" $r "* ]]; then
            check "row $r shows scores"
            row_has_scores "$file" "$r" || fail "row $r shows no scores"
        else
            check "row $r shows no scores"
            row_has_scores "$file" "$r" && fail "row $r shows scores"
        fi
    done
}

LIST1=$(list_entries 1 One 000000 5253B)
LIST2=$(list_entries 2 Two 000000 107B 205B)
LIST3=$(list_entries 3 Three 333333 305C 205B 403B)

say "-- first run: three lists remembered"
start_app --dismiss
make_active "$WIN"
enter_code 1 5253B
name_list One
enter_code 1 107B
enter_code 2 205B
name_list Two
enter_code 1 305C
enter_code 3 403B
choose_height 1 3
name_list Three
exit_app
expect_settings "three lists, the third current" "Form/Left=0
Form/Top=0
DiveLists/Count=3
DiveLists/Last=3
$LIST1
$LIST2
$LIST3"

say "-- second run: delete, rename, open"
start_app --dismiss
park_pointer
check "the sheet shows list 3"
shot_until cell_is 3 3 "${AQUA[@]}"
expect_sheet "$SHOT" 3m 1 2 3
if open_lists; then
    expect_dialog_placed

    shot "$E2E_TMP/lists.png"
    S=$E2E_TMP/lists.png
    check "the dialog opens with the current list, 3, highlighted"
    expect_highlight "$S" 3
    expect_lists_text "$S" 0 1 One
    expect_lists_text "$S" 0 2 Two
    expect_lists_text "$S" 1 1 Platform
    expect_lists_text "$S" 2 1 5253B
    expect_lists_text "$S" 3 2 205B
    expect_lists_text "$S" 0 4 ""

    say "delete list 1"
    lists_click_row 1
    lists_button delete
    check "the dialog stays up after deleting one of three lists"
    _e2e_find_named "$LISTS_TITLE" || fail "the dialog went away on Delete"
    shot "$E2E_TMP/deleted.png"
    S=$E2E_TMP/deleted.png
    expect_highlight "$S" 1
    expect_lists_text "$S" 0 2 Three
    expect_lists_text "$S" 1 2 3M
    expect_lists_text "$S" 2 2 305C
    expect_lists_text "$S" 4 2 403B
    expect_lists_text "$S" 0 3 ""
    expect_lists_text "$S" 2 3 ""

    say "rename list 1 (\"Two\")"
    DLG=$BOX DLG_X=$BOX_X DLG_Y=$BOX_Y DLG_W=$BOX_W DLG_H=$BOX_H
    lists_button rename
    check "Rename asks in a box captioned \"$RENAME_TITLE\""
    if wait_window_named "$RENAME_TITLE"; then
        make_active "$BOX"
        shot "$E2E_TMP/rename.png"
        expect_box_prompt "$E2E_TMP/rename.png" "Please enter a new name for this list"
        # The old name is selected, so typing replaces it.
        type_text Second
        key Return
        check "Return closes the rename box"
        wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the rename box stays up after Return"
    else
        fail "no box captioned \"$RENAME_TITLE\" came up"
    fi
    BOX=$DLG BOX_X=$DLG_X BOX_Y=$DLG_Y BOX_W=$DLG_W BOX_H=$DLG_H
    check "the dialog is still up after the rename"
    window_gone "$BOX" && fail "the dialog went away on Rename"
    make_active "$BOX"
    lists_click_row 2
    shot "$E2E_TMP/renamed.png"
    S=$E2E_TMP/renamed.png
    expect_highlight "$S" 2
    expect_lists_text "$S" 0 1 Second
    expect_lists_text "$S" 2 1 107B

    say "open list 1 (\"Second\")"
    lists_click_row 1
    lists_button open
    check "Open closes the dialog"
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the dialog stays up after Open"
    [ "$E2E_FAILURES" = 0 ] || keep_shot "$S" dialog
fi
park_pointer
check "the sheet shows the opened list: 107B and 205B on 10m"
_row3_empty() { ! row_has_scores "$SHOT" 3; }
shot_until _row3_empty
S=$SHOT
expect_sheet "$S" 10m 1 2
# Row 1's code box has the focus and a caret.
expect_code_box "$S" 2 205B
for r in 3 4 5 6; do expect_code_box "$S" "$r" ""; done
# An emptied code box leaves its row's D.D. cell as it was.
expect_cell "$S" 3 3 "${AQUA[@]}" "row 3 keeps the D.D. of the list shown before"
for r in 4 5 6; do expect_cell "$S" 3 "$r" "${WHITE[@]}" "row $r never had a code"; done
exit_app
AFTER_OPEN="Form/Left=0
Form/Top=0
DiveLists/Count=2
$(list_entries 1 Second 000000 107B 205B)
$(list_entries 2 Three 333333 305C 205B 403B)
$LIST3"
expect_settings "two lists, the renamed first one current, and the old keys of list 3" "$AFTER_OPEN
DiveLists/Last=1"

say "-- third run: C and Alt+C close the dialog"
start_app --dismiss
park_pointer
check "the sheet shows list 1"
shot_until cell_is 3 1 "${AQUA[@]}"
expect_sheet "$SHOT" 10m 1 2
for k in c alt+c; do
    if open_lists; then
        shot "$E2E_TMP/lists-$k.png"
        check "the dialog opens with list 1 highlighted"
        expect_highlight "$E2E_TMP/lists-$k.png" 1
        expect_lists_text "$E2E_TMP/lists-$k.png" 0 2 Three
        key "$k"
        check "$k closes the dialog"
        wait_until "$E2E_TIMEOUT" window_gone "$BOX" || {
            fail "the dialog stays up after $k"
            lists_button close
        }
    fi
done
park_pointer
check "closing the dialog leaves the sheet as it was"
shot "$E2E_TMP/closed.png"
expect_sheet "$E2E_TMP/closed.png" 10m 1 2
exit_app
expect_settings "the same lists, and no current list" "$AFTER_OPEN
DiveLists/Last=0"

say "-- fourth run: Esc deletes; the window still drags afterwards"
start_app --dismiss
park_pointer
if open_lists; then
    key Escape
    check "Esc deletes the highlighted list and leaves the dialog up"
    _e2e_find_named "$LISTS_TITLE" || fail "the dialog went away on Esc with two lists"
    shot "$E2E_TMP/esc.png"
    expect_lists_text "$E2E_TMP/esc.png" 0 2 ""
    lists_button close
    check "Close closes the dialog"
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the dialog stays up after Close"
fi
win_geometry
X=$WIN_X Y=$WIN_Y
drag 300 10 100 80
check "after the dialog a drag on the title strip by (100,80) moves the window by as much"
wait_win_at $((X + 100)) $((Y + 80)) || fail "the window went from $X,$Y to $WIN_X,$WIN_Y"
stop_app

finish
