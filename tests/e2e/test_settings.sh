#!/usr/bin/env bash
# A settings file with two lists, the second current: the window opens where it
# was left, the current list is in the sheet, "[ My Dive Lists ]" is enabled,
# and closing without changes writes the same entries back.
source "$(dirname "$0")/lib.sh"

start_x
new_start_dir
write_settings <<'EOF'
[Form]
Left=212
Top=96
[DiveLists]
Count=2
Last=2
Name1=Practice 10m
Height1=000000
Dive1-1=5253C
Dive1-2=
Dive1-3=
Dive1-4=
Dive1-5=
Dive1-6=
Name2=Platform final
Height2=001122
Dive2-1=5253C
Dive2-2=5253B
Dive2-3=
Dive2-4=
Dive2-5=
Dive2-6=
EOF
BEFORE=$(ini_entries "$START_DIR/Tarnholt.Ini" | sort)

start_app --dismiss
check "the window opens at the stored position 212,96"
[ "$WIN_X,$WIN_Y" = "212,96" ] || fail "the window opens at $WIN_X,$WIN_Y"

mouse_move_abs 1270 1010
shot "$E2E_TMP/loaded.png"
S=$E2E_TMP/loaded.png

check "\"[ My Dive Lists ]\" is enabled: drawn in blue"
n=$(count_colour "$S" $((WIN_X + 565)) $((WIN_Y + 177)) 95 15 0 0 255 0)
[ "$n" -ge 20 ] || fail "only $n blue pixels in the \"[ My Dive Lists ]\" link"

# The text shown in a box, told by its width in the program's font: the left
# part of a height box (its arrow excluded), the inside of a code box.
box_text_width() {
    local x=$1 y=$2 w=$3 lines t b l r
    lines=$(text_lines "$S" $((WIN_X + x)) $((WIN_Y + y + 3)) "$w" 15)
    [ -n "$lines" ] || { echo 0; return; }
    read -r t b l r <<<"$(head -n 1 <<<"$lines")"
    echo $((r - l + 1))
}
heights=("10m" "10m" "7.5m" "7.5m" "5m" "5m")
for row in 1 2 3 4 5 6; do
    y=$(cell_top "$row")
    want=$(text_width "${heights[$((row - 1))]}")
    got=$(box_text_width 53 "$y" 28)
    check "height box $row shows \"${heights[$((row - 1))]}\""
    width_matches "$got" "$want" || fail "height box $row shows text $got pixels wide; \"${heights[$((row - 1))]}\" is $want"
done
# Row 1's code box has the focus and a blinking caret, so row 2 is read.
y=$(cell_top 2)
want=$(text_width "5253B")
got=$(box_text_width 104 "$y" 34)
check "code box 2 shows \"5253B\""
width_matches "$got" "$want" || fail "code box 2 shows text $got pixels wide; \"5253B\" is $want"
for row in 3 4 5 6; do
    y=$(cell_top "$row")
    check "code box $row is empty"
    got=$(box_text_width 104 "$y" 34)
    [ "$got" = 0 ] || fail "code box $row shows text $got pixels wide, expected none"
done

click 48 184
check "\"[ Exit ]\" ends the program"
if wait_app_exit; then
    check "closing without changes writes the same entries back"
    AFTER=$(ini_entries "$START_DIR/Tarnholt.Ini" | sort)
    if [ "$AFTER" != "$BEFORE" ]; then
        fail "Tarnholt.Ini changed: $(diff <(echo "$BEFORE") <(echo "$AFTER") | grep '^[<>]' | tr '\n' ' ')"
    fi
else
    fail "the program still runs after a click on \"[ Exit ]\""
fi

[ "$E2E_FAILURES" = 0 ] || keep_shot "$S" screen
finish
