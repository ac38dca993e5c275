#!/usr/bin/env bash
# Picking awards: a code typed into the focused first code box gives row 1 its
# D.D. (aqua) and scores; a click on an award cell picks it (lime), a second
# click unpicks it (white), a click on another award cell of the row moves the
# pick there; clicks on the row label and the D.D. cell change nothing. The
# total follows every pick and reads as at the start once nothing is picked.
source "$(dirname "$0")/flows.sh"

CODE=5253B
start_x --wm
new_start_dir with-catalogue
start_app --dismiss
park_pointer
DD=$(catalogue_dd "$CODE" 0)
[ -n "$DD" ] || die "the sample catalogue has no 10m D.D. for $CODE"
say "$CODE on 10m: D.D. $DD, award 6.0 scores $(score "$DD" 12), award 7.0 $(score "$DD" 14)"

shot "$E2E_TMP/start.png"
crop_total "$E2E_TMP/start.png" "$E2E_TMP/total-zero.png"
expect_cell "$E2E_TMP/start.png" 3 1 "${WHITE[@]}" "no code yet: empty D.D. cell"

# Row 1's code box has the focus once the window is active.
make_active "$WIN"
type_text "$CODE"
check "typing $CODE into the first code box gives row 1 a D.D. (aqua)"
shot_until cell_is 3 1 "${AQUA[@]}" || fail "the D.D. cell of row 1 is $(cell_colour "$SHOT" 3 1), expected aqua"
check "row 1 shows scores"
row_has_scores "$SHOT" 1 || fail "row 1's award cells are empty after $CODE"
for c in $(seq 4 20); do expect_cell "$SHOT" "$c" 1 "${WHITE[@]}" "nothing picked yet"; done
check "with nothing picked the total looks as at the start"
crop_total "$SHOT" "$E2E_TMP/total.png"
same_picture "$E2E_TMP/total.png" "$E2E_TMP/total-zero.png" || fail "the total changed without a pick"

say "-- a click picks, a second click unpicks"
click_cell 12 1 8
check "a click on the award cell 6.0 of row 1 turns it lime"
shot_until cell_is 12 1 "${LIME[@]}" || fail "cell (12,1) is $(cell_colour "$SHOT" 12 1) after a click, expected lime"
crop_total "$SHOT" "$E2E_TMP/total-12.png"
check "the total changes with the pick"
same_picture "$E2E_TMP/total-12.png" "$E2E_TMP/total-zero.png" && fail "the total still looks as at the start after a pick"

# The second click lands elsewhere in the cell, after a press on the strip,
# so that it is no double click.
click 259 184
click_cell 12 1 24
check "a second click on the picked cell turns it white"
shot_until cell_is 12 1 "${WHITE[@]}" || fail "cell (12,1) is $(cell_colour "$SHOT" 12 1) after a second click, expected white"
check "with the pick gone the total looks as at the start"
crop_total "$SHOT" "$E2E_TMP/total.png"
same_picture "$E2E_TMP/total.png" "$E2E_TMP/total-zero.png" || fail "the total does not look as at the start after the unpick"

say "-- one pick per row"
click 259 184
click_cell 12 1 8
shot_until cell_is 12 1 "${LIME[@]}" || fail "cell (12,1) is $(cell_colour "$SHOT" 12 1) after a click, expected lime"
check "the total looks as with the same pick before"
crop_total "$SHOT" "$E2E_TMP/total.png"
same_picture "$E2E_TMP/total.png" "$E2E_TMP/total-12.png" || fail "the same pick gives a total of another look"
click_cell 14 1
check "a click on the award cell 7.0 moves the pick there"
shot_until cell_is 14 1 "${LIME[@]}" || fail "cell (14,1) is $(cell_colour "$SHOT" 14 1) after a click, expected lime"
for c in $(seq 4 20); do
    [ "$c" = 14 ] && continue
    expect_cell "$SHOT" "$c" 1 "${WHITE[@]}" "only column 14 is picked"
done
for r in 2 3 4 5 6; do expect_cell "$SHOT" 14 "$r" "${WHITE[@]}" "other rows keep no pick"; done
crop_total "$SHOT" "$E2E_TMP/total-14.png"
check "the total changes again, to neither earlier look"
if same_picture "$E2E_TMP/total-14.png" "$E2E_TMP/total-12.png" ||
    same_picture "$E2E_TMP/total-14.png" "$E2E_TMP/total-zero.png"; then
    fail "after moving the pick the total looks as before"
fi

say "-- the row label and the D.D. cell take no pick"
click_cell 0 1
click_cell 3 1
settle
shot "$E2E_TMP/after.png"
expect_cell "$E2E_TMP/after.png" 14 1 "${LIME[@]}" "clicks on the row label and the D.D. cell keep the pick"
expect_cell "$E2E_TMP/after.png" 0 1 "${AQUA[@]}" "the row label stays aqua"
expect_cell "$E2E_TMP/after.png" 3 1 "${AQUA[@]}" "the D.D. cell stays aqua"
# The grid has the focus now, so no caret stands beside the code.
expect_code_box "$E2E_TMP/after.png" 1 "$CODE"
check "the total is unchanged"
crop_total "$E2E_TMP/after.png" "$E2E_TMP/total.png"
same_picture "$E2E_TMP/total.png" "$E2E_TMP/total-14.png" || fail "a click on the row label or the D.D. cell changed the total"

check "the program still runs"
app_running || fail "the program ended"
[ "$E2E_FAILURES" = 0 ] || keep_shot "$SHOT" screen
finish
