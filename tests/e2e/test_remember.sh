#!/usr/bin/env bash
# Remembering a sheet: three codes, row 2's height box set to 3m with the mouse
# (which moves all six rows to 3m), "[ Remember This List ]" with a name that
# has blanks around it. "[ My Dive Lists ]" turns from grey to blue; "[ Exit ]"
# writes the list, blanks kept, and the window's place; the next start shows
# the same sheet at the same place, and its exit writes the same file again.
source "$(dirname "$0")/flows.sh"

# The remembered sheet: all six rows on 3m, rows 1 to 3 with a D.D., 4 to 6 empty.
expect_remembered_sheet() {
    shot_until cell_is 3 3 "${AQUA[@]}"
    S=$SHOT
    for r in 1 2 3 4 5 6; do expect_height_box "$S" "$r" 3m; done
    for r in 1 2 3; do expect_cell "$S" 3 "$r" "${AQUA[@]}" "row $r has a 3m D.D."; done
    for r in 4 5 6; do expect_cell "$S" 3 "$r" "${WHITE[@]}" "row $r has no code"; done
}

NAME="  Final list  "
CODES=(5253B 107B 205B)

start_x --wm
new_start_dir with-catalogue
start_app --dismiss
for c in "${CODES[@]}"; do
    [ -n "$(catalogue_dd "$c" 3)" ] || die "the sample catalogue has no 3m D.D. for $c"
done

# The window moved off the desktop's corner, so that its place shows in the file.
drag 300 10 150 100
wait_win_at 150 100 || say "(the drag left the window at $WIN_X,$WIN_Y)"
win_geometry
PLACE="$WIN_X $WIN_Y"
park_pointer

say "-- the sheet"
make_active "$WIN"
for i in 0 1 2; do enter_code $((i + 1)) "${CODES[$i]}"; done
choose_height 2 3
park_pointer
check "all six rows are on 3m, rows 1 to 3 with a D.D., rows 4 to 6 without"
expect_remembered_sheet
check "\"[ My Dive Lists ]\" is greyed while no list exists"
n=$(link_blue "$S" lists)
[ "$n" = 0 ] || fail "\"[ My Dive Lists ]\" shows $n blue pixels before any list exists"
crop_link "$S" lists "$E2E_TMP/lists-before.png"

say "-- remember"
click_link remember
check "\"[ Remember This List ]\" asks for a name in a box captioned \"$REMEMBER_TITLE\""
if wait_window_named "$REMEMBER_TITLE"; then
    make_active "$BOX"
    shot "$E2E_TMP/ask.png"
    expect_box_prompt "$E2E_TMP/ask.png" "Please name this dive list (ex: Pomtar\`s 3m List"
    type_text "$NAME"
    key Return
    check "Return closes the box"
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "the name box stays up after Return"
else
    fail "no box captioned \"$REMEMBER_TITLE\" came up"
fi
park_pointer
check "\"[ My Dive Lists ]\" is enabled now: blue, no longer greyed"
_lists_blue() { [ "$(link_blue "$SHOT" lists)" -ge 20 ]; }
shot_until _lists_blue || fail "\"[ My Dive Lists ]\" shows only $(link_blue "$SHOT" lists) blue pixels after a list was remembered"
crop_link "$SHOT" lists "$E2E_TMP/lists-after.png"
same_picture "$E2E_TMP/lists-before.png" "$E2E_TMP/lists-after.png" &&
    fail "\"[ My Dive Lists ]\" looks as it did while greyed"
check "remembering leaves the sheet as it was"
# Return's release reaches the main window and walks the focus on to a code
# box, whose text is then selected: the codes are told by the D.D. cells.
for r in 1 2 3 4 5 6; do expect_height_box "$SHOT" "$r" 3m; done
for r in 1 2 3; do expect_cell "$SHOT" 3 "$r" "${AQUA[@]}" "row $r keeps its D.D."; done

exit_app
read -r X Y <<<"$PLACE"
EXPECTED="Form/Left=$X
Form/Top=$Y
DiveLists/Count=1
DiveLists/Last=1
$(list_entries 1 "\"$NAME\"" 333333 "${CODES[@]}")"
expect_settings "the list, its name quoted with its blanks, and the window's place" "$EXPECTED"
BEFORE=$(ini_entries "$START_DIR/Tarnholt.Ini" 2>/dev/null)
cp "$START_DIR/Tarnholt.Ini" "$E2E_TMP/first.ini" 2>/dev/null

say "-- the next start"
start_app --dismiss
check "the window comes up where it was left, at $X,$Y"
[ "$WIN_X,$WIN_Y" = "$X,$Y" ] || fail "the window comes up at $WIN_X,$WIN_Y"
park_pointer
check "the sheet shows the remembered list"
expect_remembered_sheet
for r in 1 2 3; do
    check "row $r shows scores"
    row_has_scores "$S" "$r" || fail "row $r shows no scores"
done
# Row 1's box has the focus and a caret.
for r in 2 3 4 5 6; do expect_code_box "$S" "$r" "${CODES[$((r - 1))]:-}"; done
check "\"[ My Dive Lists ]\" is enabled"
n=$(link_blue "$S" lists)
[ "$n" -ge 20 ] || fail "\"[ My Dive Lists ]\" shows only $n blue pixels"

exit_app
check "closing without changes writes the same entries back"
AFTER=$(ini_entries "$START_DIR/Tarnholt.Ini" 2>/dev/null)
[ "$AFTER" = "$BEFORE" ] ||
    fail "Tarnholt.Ini changed: $(diff <(echo "$BEFORE") <(echo "$AFTER") | grep '^[<>]' | tr '\n' ' ')"
check "the file is byte for byte the same"
cmp -s "$E2E_TMP/first.ini" "$START_DIR/Tarnholt.Ini" || fail "Tarnholt.Ini differs from the first run's in its bytes"

[ "$E2E_FAILURES" = 0 ] || keep_shot "$S" screen
finish
