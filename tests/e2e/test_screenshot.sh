#!/usr/bin/env bash
# The README's picture: the sample catalogue, a remembered list of six dives
# loaded at start-up and an award picked in each row; the last dive, of D.D.
# 4.8, scores above 100 up to the widest score there is. Saves the window area
# to E2E_OUT/screenshot.png (transparent outside the outline) and checks what a
# picture of a working sheet shows: the D.D. cells filled, the picks marked,
# every score of the last row whole in its cell, the total box.
source "$(dirname "$0")/flows.sh"

start_x
new_start_dir with-catalogue
write_settings <<'EOF'
[Form]
Left=0
Top=0
[DiveLists]
Count=1
Last=1
Name1=Final
Height1=000002
Dive1-1=5253B
Dive1-2=107B
Dive1-3=207C
Dive1-4=305C
Dive1-5=405C
Dive1-6=5357B
EOF
start_app --dismiss
[ "$DISMISSED" = 0 ] || fail "$DISMISSED message box(es) came up before the main window"

# One award per row, with the score it gives for the row's D.D. at 10m.
PICKS=(14 15 13 16 14 12)
DDS=(3.3 3.0 3.3 2.8 2.5 4.8)
SCORES=(69.30 67.50 64.35 67.20 52.50 86.40)
TOTAL=407.25
for row in 1 2 3 4 5 6; do
    c=${PICKS[$((row - 1))]}
    click $(($(cell_left "$c") + 16)) $(($(cell_top "$row") + 10))
done
# A click on the last pick left the grid focused there; move away so that no
# balloon and no hover shows in the picture.
mouse_move_abs 1270 1010
_no_balloon() { [ "$(app_windows | grep -vc "^$WIN\$")" = 0 ]; }
wait_until "$E2E_TIMEOUT" _no_balloon || say "(a balloon is still up)"

shot "$E2E_TMP/screen.png"
S=$E2E_TMP/screen.png
mkdir -p "$E2E_OUT"
# Outside the outline the picture is transparent, as on any desktop.
crop_window "$S" "$E2E_TMP/crop.png"
outline_mask "$E2E_TMP/mask.png"
convert "$E2E_TMP/crop.png" "$E2E_TMP/mask.png" -alpha off -compose CopyOpacity -composite \
    "$E2E_OUT/screenshot.png"
say "saved $E2E_OUT/screenshot.png"

# cell_text_width C R R G B: the ink width of what cell (C,R), filled with
# colour R,G,B, shows (0 when it shows nothing).
cell_text_width() {
    local lines t b l r
    lines=$(text_lines_within "$S" $((WIN_X + $(cell_left "$1"))) $((WIN_Y + $(cell_top "$2"))) \
        "$(cell_width "$1")" "$GRID_ROW_H" "$3" "$4" "$5")
    [ -n "$lines" ] || { echo 0; return; }
    read -r t b l r <<<"$(head -n 1 <<<"$lines")"
    echo $((r - l + 1))
}

for row in 1 2 3 4 5 6; do
    y=$(cell_top "$row")
    x3=$(cell_left 3)
    expect_win_pixel "$S" $((x3 + 1)) $((y + 1)) 0 255 255 0 "D.D. cell of row $row, filled from the catalogue"
    dd=${DDS[$((row - 1))]}
    check "the D.D. cell of row $row shows \"$dd\""
    got=$(cell_text_width 3 "$row" 0 255 255)
    want=$(text_width_on 0,255,255 "$dd")
    width_matches "$got" "$want" || fail "the D.D. cell of row $row shows text $got pixels wide; \"$dd\" is $want"
    c=${PICKS[$((row - 1))]}
    x=$(cell_left "$c")
    expect_win_pixel "$S" $((x + 1)) $((y + 1)) 0 255 0 0 "row $row's pick in column $c"
    score=${SCORES[$((row - 1))]}
    check "the picked cell of row $row shows \"$score\""
    got=$(cell_text_width "$c" "$row" 0 255 0)
    want=$(text_width_on 0,255,0 "$score")
    width_matches "$got" "$want" || fail "the picked cell of row $row shows text $got pixels wide; \"$score\" is $want"
    x=$(cell_left 4)
    expect_win_pixel "$S" $((x + 1)) $((y + 1)) 255 255 255 0 "award cell (4,$row), not picked"
done
# The last row's scores, the widest ones: each shows whole, its ink ending
# before the cell's last column (where a cut text would end). The outline
# hides the last column of the last cell: only up to window column 750 shows.
for c in $(seq 4 20); do
    score=$(score 4.8 "$c")
    fill=255,255,255
    [ "$c" = "${PICKS[5]}" ] && fill=0,255,0
    x=$(cell_left "$c")
    last=$((x + $(cell_width "$c") - 1))
    seen=$((last > 750 ? 750 : last))
    check "cell ($c,6) shows \"$score\" whole, ending inside its cell"
    lines=$(text_lines "$S" $((WIN_X + x)) $((WIN_Y + $(cell_top 6))) $((seen - x + 1)) "$GRID_ROW_H")
    if [ -z "$lines" ]; then
        fail "cell ($c,6) shows no text"
        continue
    fi
    read -r t b l r <<<"$(head -n 1 <<<"$lines")"
    got=$((r - l + 1))
    want=$(text_width_on "$fill" "$score")
    width_matches "$got" "$want" || fail "cell ($c,6) shows text $got pixels wide; \"$score\" is $want"
    [ $((r - WIN_X)) -lt "$last" ] || fail "the text of cell ($c,6) reaches the cell's last column $last: it is cut"
done
expect_win_pixel "$S" 354 176 255 255 0 0 "the total's yellow box"
check "the total shows \"$TOTAL\" in bold"
lines=$(text_lines_within "$S" $((WIN_X + 353)) $((WIN_Y + 175)) 49 19 255 255 0)
got=0
[ -z "$lines" ] || { read -r t b l r <<<"$(head -n 1 <<<"$lines")"; got=$((r - l + 1)); }
want=$(text_width_on 255,255,0 "$TOTAL" bold)
width_matches "$got" "$want" || fail "the total shows text $got pixels wide; \"$TOTAL\" in bold is $want"

finish
