#!/usr/bin/env bash
# The main window as it comes up without a settings file: place and size, the
# outline against the desktop behind it (for the eye and for the pointer), and
# the colours of its strips, grid and total.
source "$(dirname "$0")/lib.sh"

MAGENTA=(255 0 255)
WHITE=(255 255 255)
BLACK=(0 0 0)
AQUA=(0 255 255)
YELLOW=(255 255 0)
SILVER=(192 192 192)
BLUE=(0 0 255)

start_x
new_start_dir
start_app --dismiss

check "without a settings file the window stands at the desktop's top-left corner"
[ "$WIN_X,$WIN_Y" = "0,0" ] || fail "the window is at $WIN_X,$WIN_Y, expected 0,0"
check "the window is 765 x 220"
[ "${WIN_W}x$WIN_H" = "765x220" ] || fail "the window is ${WIN_W}x$WIN_H, expected 765x220"

# Keep the pointer off the window so that nothing hovers or hints.
mouse_move_abs 1200 1000
shot "$E2E_TMP/window.png"
S=$E2E_TMP/window.png

say "-- outline"
expect_outline "$S"
for p in "0 0 cut top-left corner" "7 0 cut corner of the top-left knob" "751 0 cut corner of the top-right knob" \
    "300 0 top band, row 0" "300 4 top band, row 4" "0 19 cut corner below the top-left knob" \
    "4 100 left of the body" "753 100 right of the body" "0 194 cut corner above the bottom-left knob" \
    "751 194 gap beside the bottom-right knob" "300 210 bottom band, row 210" "0 213 cut bottom-left corner" \
    "8 213 bottom band beside the left knob"; do
    read -r x y what <<<"$p"
    expect_win_pixel "$S" "$x" "$y" "${MAGENTA[@]}" 0 "outside the outline: $what"
done
expect_win_area "$S" 758 0 7 220 "${MAGENTA[@]}" 0 "the seven rightmost columns"
expect_win_area "$S" 0 214 765 6 "${MAGENTA[@]}" 0 "the six lowest rows"
for p in "1 0" "6 0" "752 0" "0 1" "757 1" "0 5" "757 18" "1 19" "8 20" "750 193" "1 194" "752 194" \
    "0 195" "757 208" "0 212" "757 212" "1 213" "757 213"; do
    read -r x y <<<"$p"
    expect_win_pixel_not "$S" "$x" "$y" "${MAGENTA[@]}" 0 "inside the outline"
done

say "-- the pointer over the cut-away parts reaches the window behind"
ROOT=$(root_window)
for p in "0 0" "300 2" "4 100" "760 100" "100 216" "764 219"; do
    read -r x y <<<"$p"
    mouse_move "$x" "$y"
    check "the pointer at window ($x,$y) is over the desktop, not the program"
    [ "$(pointer_window)" = "$ROOT" ] || fail "the pointer at window ($x,$y) is over window $(pointer_window), expected the root"
done
for p in "4 10" "400 100" "754 200"; do
    read -r x y <<<"$p"
    mouse_move "$x" "$y"
    check "the pointer at window ($x,$y) is over the program"
    [ "$(pointer_window)" != "$ROOT" ] || fail "the pointer at window ($x,$y) is over the desktop, expected the program"
done
mouse_move_abs 1200 1000

say "-- title strip"
for x in 100 200 600 700; do
    for y in 17 19; do
        expect_win_pixel "$S" "$x" "$y" "${WHITE[@]}" 0 "white title strip below the rod"
    done
done
for x in 100 700; do
    for y in 6 12; do
        expect_win_pixel_not "$S" "$x" "$y" "${WHITE[@]}" 30 "the top rod's body"
        expect_win_pixel_not "$S" "$x" "$y" "${MAGENTA[@]}" 0 "the top rod's body"
    done
done
expect_win_pixel_not "$S" 3 10 "${WHITE[@]}" 30 "the top-left knob"
expect_win_pixel_not "$S" 754 10 "${WHITE[@]}" 30 "the top-right knob"
check "the bold title lies in the middle of the title strip"
n=$(count_colour "$S" $((WIN_X + 250)) $((WIN_Y + 1)) 290 18 "${BLACK[@]}" 40)
[ "$n" -ge 50 ] || fail "only $n dark pixels where the title should be"
n=$(count_colour "$S" $((WIN_X + 20)) $((WIN_Y + 16)) 718 4 "${BLACK[@]}" 40)
[ "$n" = 0 ] || fail "$n dark pixels below the rod, where only white should be"

say "-- grid"
for c in $(seq 0 20); do
    x0=$(cell_left "$c")
    x1=$((x0 + $(cell_width "$c") - 1))
    [ "$x1" -gt 750 ] && x1=750 # the outline cuts the last column's edge
    expect_win_pixel "$S" $((x0 + 1)) 22 "${AQUA[@]}" 0 "header cell of column $c"
    expect_win_pixel "$S" $((x1 - 1)) 40 "${AQUA[@]}" 0 "header cell of column $c"
done
for r in $(seq 1 6); do
    y0=$(cell_top "$r")
    expect_win_pixel "$S" 10 $((y0 + 1)) "${AQUA[@]}" 0 "row label of row $r"
    expect_win_pixel "$S" 47 $((y0 + 19)) "${AQUA[@]}" 0 "row label of row $r"
    x3=$(cell_left 3)
    expect_win_pixel "$S" $((x3 + 1)) $((y0 + 1)) "${WHITE[@]}" 0 "empty D.D. cell of row $r"
    expect_win_pixel "$S" $((x3 + 31)) $((y0 + 19)) "${WHITE[@]}" 0 "empty D.D. cell of row $r"
    for c in 4 12 19; do
        x0=$(cell_left "$c")
        expect_win_pixel "$S" $((x0 + 16)) $((y0 + 10)) "${WHITE[@]}" 0 "award cell ($c,$r), nothing picked"
    done
done
expect_win_pixel "$S" 49 30 "${BLACK[@]}" 0 "grid line in the header row"
expect_win_pixel "$S" 30 42 "${BLACK[@]}" 0 "grid line below the header row"
expect_win_pixel "$S" 49 53 "${SILVER[@]}" 0 "grid line among rows 1 to 6"
expect_win_pixel "$S" 30 64 "${SILVER[@]}" 0 "grid line below row 1"
expect_win_pixel "$S" 174 100 "${SILVER[@]}" 0 "grid line right of the D.D. column"

say "-- the twelve boxes cover their cells to their corners"
# count_aqua_tint FILE X Y W H: pixels of a screen rectangle with any trace of
# the cells' aqua (green and blue alike, red well below them).
count_aqua_tint() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
        awk 'NR > 1 {
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s)
                split(s, c, ",")
                d = c[2] - c[3]; if (d < 0) d = -d
                if (d <= 8 && c[2] - c[1] > 40) n++
            }
            END { print n + 0 }'
}
for r in $(seq 1 6); do
    for box in "50 50 height" "101 40 code"; do
        read -r x w what <<<"$box"
        check "the $what box of row $r shows nothing of the cell under it"
        n=$(count_aqua_tint "$S" $((WIN_X + x)) $((WIN_Y + $(cell_top "$r"))) "$w" 21)
        [ "$n" = 0 ] || fail "$n pixels of the cell under the $what box of row $r show"
    done
done

say "-- black body where nothing covers it"
for p in "8 30" "8 120" "8 190" "300 20" "600 20" "750 180" "750 190"; do
    read -r x y <<<"$p"
    expect_win_pixel "$S" "$x" "$y" "${BLACK[@]}" 0 "the body's black"
done

say "-- link strip and total"
for p in "250 184" "300 180" "410 184" "670 184" "745 184"; do
    read -r x y <<<"$p"
    expect_win_pixel "$S" "$x" "$y" "${WHITE[@]}" 0 "the link strip's white"
done
for p in "250 175" "250 193" "9 184" "749 184"; do
    read -r x y <<<"$p"
    expect_win_pixel "$S" "$x" "$y" "${BLACK[@]}" 0 "the link strip's black border"
done
for p in "354 176" "400 176" "354 192" "400 192" "358 184" "396 184"; do
    read -r x y <<<"$p"
    expect_win_pixel "$S" "$x" "$y" "${YELLOW[@]}" 0 "the total's yellow box"
done
for l in "29 Exit 40" "109 Clear 96" "421 Remember 130" "685 Credits 58"; do
    read -r x name w <<<"$l"
    check "the link \"$name\" is drawn in blue"
    n=$(count_colour "$S" $((WIN_X + x)) $((WIN_Y + 177)) "$w" 15 "${BLUE[@]}" 0)
    [ "$n" -ge 20 ] || fail "only $n blue pixels in the \"$name\" link"
done
check "\"[ My Dive Lists ]\" is greyed: drawn, but not in blue"
n=$(count_colour "$S" $((WIN_X + 565)) $((WIN_Y + 177)) 95 15 "${BLUE[@]}" 0)
[ "$n" = 0 ] || fail "$n blue pixels in the disabled \"[ My Dive Lists ]\" link"
n=$(count_colour "$S" $((WIN_X + 565)) $((WIN_Y + 177)) 95 15 "${WHITE[@]}" 0)
[ "$n" -lt $((95 * 15 - 20)) ] || fail "the \"[ My Dive Lists ]\" link is not drawn at all"

say "-- bottom strip"
for x in 100 400 700; do
    for y in 197 205; do
        expect_win_pixel_not "$S" "$x" "$y" "${BLACK[@]}" 20 "the bottom rod"
        expect_win_pixel_not "$S" "$x" "$y" "${MAGENTA[@]}" 0 "the bottom rod"
    done
done
expect_win_pixel_not "$S" 3 203 "${BLACK[@]}" 20 "the bottom-left knob"
expect_win_pixel_not "$S" 754 203 "${BLACK[@]}" 20 "the bottom-right knob"

say "-- the knobs cover their posts of the outline"
# Outside the outline the magenta desktop shows; inside, in a knob's eight
# columns, nothing of the strip's panel may show.
for p in "0 0 top-left white" "750 0 top-right white" "0 194 bottom-left black" "750 194 bottom-right black"; do
    read -r x y what panel <<<"$p"
    if [ "$panel" = white ]; then colour=("${WHITE[@]}") tol=30; else colour=("${BLACK[@]}") tol=20; fi
    check "no $panel panel pixel shows in the $what knob"
    n=$(count_colour "$S" $((WIN_X + x)) $((WIN_Y + y)) 8 20 "${colour[@]}" "$tol")
    [ "$n" = 0 ] || fail "$n pixels of the $panel panel show in the $what knob (window $x,$y, 8 x 20)"
done

[ "$E2E_FAILURES" = 0 ] || keep_shot "$S" screen
finish
