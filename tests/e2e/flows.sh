# Helpers for the tests of the user's flows, sourced by those test_*.sh in
# place of lib.sh: the link strip, the sheet's cells and boxes, the height
# lists, the program's own dialogs, the catalogue's D.D.s and the settings file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WHITE=(255 255 255)
AQUA=(0 255 255)
LIME=(0 255 0)
BLUE=(0 0 255)

REMEMBER_TITLE="Dive List Name"
RENAME_TITLE="New Dive List Name"
LISTS_TITLE="MyDiveLists"

# ---- the link strip --------------------------------------------------------

# The strip's top-left corner in the window, and each link's rectangle in the
# strip: left top width height.
MENU_X=9
MENU_Y=175
declare -A LINK_RECT=(
    [exit]="20 2 40 15" [clear]="100 2 96 15" [remember]="412 2 130 15"
    [lists]="556 2 95 15" [credits]="676 2 58 15"
)
TOTAL_RECT="344 0 49 19"

# park_pointer: the pointer off every window of the program, so that no
# balloon hint comes up and nothing is hovered when a screenshot is taken.
park_pointer() { mouse_move_abs $((SCREEN_W - 10)) $((SCREEN_H - 10)); }

# click_link NAME: a left click in the middle of a link (exit, clear,
# remember, lists, credits), then the pointer parked.
click_link() {
    local l t w h
    read -r l t w h <<<"${LINK_RECT[$1]}"
    click $((MENU_X + l + w / 2)) $((MENU_Y + t + h / 2))
    park_pointer
}

# link_blue FILE NAME: how many pure blue pixels a link shows (an enabled link
# is blue; a disabled one is greyed).
link_blue() {
    local l t w h
    read -r l t w h <<<"${LINK_RECT[$2]}"
    count_colour "$1" $((WIN_X + MENU_X + l)) $((WIN_Y + MENU_Y + t)) "$w" "$h" "${BLUE[@]}" 0
}

# crop_link FILE NAME OUT, crop_total FILE OUT: a link's or the total's
# rectangle of a screenshot, for comparing looks.
crop_link() {
    local l t w h
    read -r l t w h <<<"${LINK_RECT[$2]}"
    convert "$1" -crop "${w}x${h}+$((WIN_X + MENU_X + l))+$((WIN_Y + MENU_Y + t))" +repage "$3"
}
crop_total() {
    local l t w h
    read -r l t w h <<<"$TOTAL_RECT"
    convert "$1" -crop "${w}x${h}+$((WIN_X + MENU_X + l))+$((WIN_Y + MENU_Y + t))" +repage "$2"
}

# same_picture A B: whether two pictures are pixel for pixel the same.
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# ---- the sheet -------------------------------------------------------------

# cell_colour FILE C R: "r,g,b" of a grid cell's fill, probed at two corners
# that its text never reaches (top right, bottom left); "mixed" when the two
# disagree.
cell_colour() {
    local x y w a b
    x=$(cell_left "$2")
    y=$(cell_top "$3")
    w=$(cell_width "$2")
    a=$(win_pixel "$1" $((x + w - 2)) $((y + 1)))
    b=$(win_pixel "$1" $((x + 1)) $((y + GRID_ROW_H - 2)))
    if [ "$a" = "$b" ]; then echo "$a"; else echo "mixed ($a and $b)"; fi
}

# expect_cell FILE C R R G B WHAT: the cell's fill is exactly R,G,B.
expect_cell() {
    local got
    got=$(cell_colour "$1" "$2" "$3")
    check "cell ($2,$3) is $4,$5,$6 ($7)"
    [ "$got" = "$4,$5,$6" ] || fail "cell ($2,$3) is $got, expected $4,$5,$6: $7"
}

# click_cell C R [DX]: a left click in a grid cell, DX pixels from its left
# edge (default its middle).
click_cell() {
    local x
    x=$(cell_left "$1")
    click $((x + ${3:-$(($(cell_width "$1") / 2))})) $(($(cell_top "$2") + GRID_ROW_H / 2))
}

# SHOT holds the latest screenshot of shot_until.
SHOT=""
_E2E_SHOTS=0

# shot_until COMMAND...: screenshots into SHOT until COMMAND (which reads
# $SHOT) succeeds or E2E_TIMEOUT passes; returns COMMAND's last status.
shot_until() {
    local end_ns=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    while :; do
        _E2E_SHOTS=$((_E2E_SHOTS + 1))
        SHOT=$E2E_TMP/shot-$_E2E_SHOTS.png
        shot "$SHOT"
        "$@" && return 0
        [ "$(date +%s%N)" -ge "$end_ns" ] && return 1
        sleep 0.1
    done
}

# cell_is C R R G B: for shot_until.
cell_is() { [ "$(cell_colour "$SHOT" "$1" "$2")" = "$3,$4,$5" ]; }

# row_has_scores FILE R: whether row R's award cells (columns 4 to 19, those
# wholly in view) hold any text.
row_has_scores() {
    local x0 x1 y
    x0=$(cell_left 4)
    x1=$(($(cell_left 19) + $(cell_width 19)))
    y=$(cell_top "$2")
    [ -n "$(text_lines "$1" $((WIN_X + x0)) $((WIN_Y + y + 2)) $((x1 - x0)) 17)" ]
}

# Boxes over grid columns 1 (heights) and 2 (codes), rows 1 to 6.
HEIGHT_BOX_X=50
HEIGHT_BOX_W=50
CODE_BOX_X=101
CODE_BOX_W=40
HEIGHT_NAMES=("10m" "7.5m" "5m" "3m" "1m")

# box_text_width FILE X Y W: the width of the text in a box at window X,Y (W
# wide, 21 high), 0 when it shows none; only ink 3 pixels in counts.
box_text_width() {
    local lines t b l r
    lines=$(text_lines "$1" $((WIN_X + $2 + 3)) $((WIN_Y + $3 + 3)) "$4" 15)
    [ -n "$lines" ] || { echo 0; return; }
    read -r t b l r <<<"$(head -n 1 <<<"$lines")"
    echo $((r - l + 1))
}

# expect_height_box FILE ROW NAME: the row's height box shows NAME ("10m"...);
# its arrow, at the right, is left out.
expect_height_box() {
    local got want
    got=$(box_text_width "$1" "$HEIGHT_BOX_X" "$(cell_top "$2")" 28)
    want=$(text_width "$3")
    check "height box $2 shows \"$3\""
    width_matches "$got" "$want" || fail "height box $2 shows text $got pixels wide; \"$3\" is $want"
}

# expect_code_box FILE ROW CODE: the row's code box shows CODE (empty: none).
expect_code_box() {
    local got want=0
    got=$(box_text_width "$1" "$CODE_BOX_X" "$(cell_top "$2")" 34)
    [ -n "$3" ] && want=$(text_width "$3")
    check "code box $2 shows \"$3\""
    if [ -z "$3" ]; then
        [ "$got" = 0 ] || fail "code box $2 shows text $got pixels wide, expected none"
    else
        width_matches "$got" "$want" || fail "code box $2 shows text $got pixels wide; \"$3\" is $want"
    fi
}

# click_code_box ROW, click_height_box ROW: a left click in the box's middle.
click_code_box() { click $((CODE_BOX_X + CODE_BOX_W / 2)) $(($(cell_top "$1") + 10)); }
click_height_box() { click $((HEIGHT_BOX_X + HEIGHT_BOX_W / 2 - 8)) $(($(cell_top "$1") + 10)); }

# enter_code ROW CODE: a click in the row's code box (which selects its text),
# then CODE typed.
enter_code() {
    click_code_box "$1"
    type_text "$2"
}

_e2e_find_popup() {
    local w
    for w in $(app_windows); do
        case " $_E2E_BEFORE " in *" $w "*) continue ;; esac
        # A balloon hint is no list.
        case " $(window_types "$w") " in *" TOOLTIP "*) continue ;; esac
        POPUP=$w
        return 0
    done
    return 1
}

# choose_height ROW INDEX: opens the row's height box with a click and clicks
# item INDEX (0 = 10m ... 4 = 1m) in the list that drops down.
choose_height() {
    local px py pw ph
    _E2E_BEFORE=$(app_windows | tr '\n' ' ')
    POPUP=""
    click_height_box "$1"
    if ! wait_until "$E2E_TIMEOUT" _e2e_find_popup; then
        fail "no list dropped down from height box $1"
        return 1
    fi
    settle
    read -r px py pw ph < <(geometry_of "$POPUP")
    # The list's five items share its height.
    mouse_move_abs $((px + pw / 2 - 8)) $((py + ph * (2 * $2 + 1) / 10))
    xdotool click 1
    settle
    wait_until "$E2E_TIMEOUT" window_gone "$POPUP" || fail "the list of height box $1 stays open after a click on an item"
    park_pointer
}

# ---- the catalogue ---------------------------------------------------------

# catalogue_dd CODE HEIGHT: the D.D. the sample catalogue gives CODE at height
# index HEIGHT (0 = 10m ... 4 = 1m), trimmed; the last matching line wins.
catalogue_dd() {
    local from
    case "$2" in 0) from=28 ;; 1) from=36 ;; 2) from=32 ;; 3) from=23 ;; 4) from=19 ;; esac
    tr -d '\r' <"$POMTAR_SOURCE_DIR/data/DD.YVT" | LC_ALL=C awk -v c="$1" -v f="$from" '
        NR > 2 { code = substr($0, 10, 6); gsub(/ /, "", code)
                 if (code == c) { d = substr($0, f, 3); gsub(/ /, "", d) } }
        END { print d }'
}

# score DD COLUMN: the score of award column 4 to 20 for a D.D., "0.00".
score() { awk -v d="$1" -v c="$2" 'BEGIN { printf "%.2f\n", d * c * 0.5 * 3 }'; }

# ---- the program's dialogs -------------------------------------------------

_e2e_find_named() {
    local w
    for w in $(app_windows); do
        [ "$w" = "$WIN" ] && continue
        [ "$(window_name "$w")" = "$1" ] || continue
        BOX=$w
        return 0
    done
    return 1
}

# wait_window_named NAME: waits for a visible window of the program, other
# than the main window, captioned NAME; sets BOX and BOX_X BOX_Y BOX_W BOX_H.
wait_window_named() {
    BOX=""
    wait_until "$E2E_TIMEOUT" _e2e_find_named "$1" || return 1
    settle
    read -r BOX_X BOX_Y BOX_W BOX_H < <(geometry_of "$BOX")
    say "window $BOX \"$1\": ${BOX_W}x$BOX_H at $BOX_X,$BOX_Y"
}

_e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# make_active WIN: waits for the window manager to give WIN the focus, as it
# does for a new window; asks for it when it does not come.
# expect_box_prompt PNG PROMPT: the first text line of the box BOX (geometry in
# BOX_X/Y/W/H) is as wide as PROMPT drawn in the program's font.
expect_box_prompt() {
    local t b l r want
    check "the box shows the prompt \"$2\" (by its width)"
    read -r t b l r < <(text_lines "$1" "$BOX_X" "$BOX_Y" "$BOX_W" "$BOX_H" | head -n 1)
    want=$(text_width "$2")
    width_matches $((${r:-0} - ${l:-0} + 1)) "$want" ||
        fail "the box's first line is $((${r:-0} - ${l:-0} + 1)) pixels wide; the prompt is $want"
}

make_active() {
    wait_until 5 _e2e_is_active "$1" || focus_window "$1"
    settle
}

# name_list NAME: "[ Remember This List ]", NAME typed into its input box,
# Return. Returns 1 when the box does not come up or does not go.
name_list() {
    click_link remember
    if ! wait_window_named "$REMEMBER_TITLE"; then
        fail "no input box \"$REMEMBER_TITLE\" after a click on \"[ Remember This List ]\""
        return 1
    fi
    make_active "$BOX"
    type_text "$1"
    key Return
    if ! wait_until "$E2E_TIMEOUT" window_gone "$BOX"; then
        fail "the input box \"$REMEMBER_TITLE\" stays up after Return"
        return 1
    fi
}

# The lists dialog's table, in its window: a 2-pixel edge, then columns 160,
# 50, six of 40 (and a hidden one), each followed by a 1-pixel line, and rows
# of 16 pixels with a line, the header first. Its buttons, 75 x 25, stand 8
# pixels down in the 40-pixel strip along its bottom.
LISTS_COL_W=(160 50 40 40 40 40 40 40)
declare -A LISTS_BUTTON_LEFT=([open]=24 [rename]=136 [delete]=248 [close]=360)

lists_cell_left() {
    local c x=2
    for ((c = 0; c < $1; c++)); do x=$((x + LISTS_COL_W[c] + 1)); done
    echo "$x"
}
lists_row_top() { echo $((2 + 17 * $1)); }

# lists_click_row N: a left click on the name of the dialog's row N.
lists_click_row() {
    xdotool mousemove -- $((BOX_X + 40)) $((BOX_Y + $(lists_row_top "$1") + 8)) click 1
    settle
}

# lists_button NAME: a left click on open, rename, delete or close.
lists_button() {
    xdotool mousemove -- $((BOX_X + LISTS_BUTTON_LEFT[$1] + 37)) $((BOX_Y + BOX_H - 40 + 8 + 12)) click 1
    settle
}

# lists_text_width FILE C N: the width of the text in the dialog's cell (C,N),
# 0 when it shows none (a highlighted row shows light text: none is found).
lists_text_width() {
    local lines t b l r
    lines=$(text_lines "$1" $((BOX_X + $(lists_cell_left "$2") + 1)) $((BOX_Y + $(lists_row_top "$3"))) \
        $((LISTS_COL_W[$2] - 2)) 16)
    [ -n "$lines" ] || { echo 0; return; }
    read -r t b l r <<<"$(head -n 1 <<<"$lines")"
    echo $((r - l + 1))
}

# lists_row_highlighted FILE N: whether the dialog's row N is drawn in a
# highlight colour (saturated pixels over most of its name cell).
lists_row_highlighted() {
    local n
    n=$(count_saturated "$1" $((BOX_X + $(lists_cell_left 0))) $((BOX_Y + $(lists_row_top "$2"))) 160 16)
    [ "$n" -ge 1000 ]
}

# ---- the settings file -----------------------------------------------------

# expect_settings WHAT EXPECTED: the start folder's Tarnholt.Ini holds exactly
# the entries EXPECTED ("Section/Key=Value" a line, in any order).
expect_settings() {
    local file=$START_DIR/Tarnholt.Ini got want
    check "Tarnholt.Ini holds $1"
    if [ ! -f "$file" ]; then
        fail "no Tarnholt.Ini in the start folder"
        return
    fi
    got=$(ini_entries "$file" | sort)
    want=$(sort <<<"$2")
    [ "$got" = "$want" ] ||
        fail "Tarnholt.Ini differs from what $1 needs: $(diff <(echo "$want") <(echo "$got") |
            grep '^[<>]' | sed 's/^</missing:/; s/^>/found:/' | tr '\n' ' ')"
}

# list_entries N NAME HEIGHTS CODE1 ... CODE6: the eight entries of list N.
list_entries() {
    local n=$1 k
    printf 'DiveLists/Name%s=%s\nDiveLists/Height%s=%s\n' "$n" "$2" "$n" "$3"
    shift 3
    for k in 1 2 3 4 5 6; do printf 'DiveLists/Dive%s-%s=%s\n' "$n" "$k" "${!k:-}"; done
}

# exit_app: "[ Exit ]", then waits for the program to end with code 0.
exit_app() {
    click_link exit
    check "\"[ Exit ]\" ends the program with exit code 0"
    if ! wait_app_exit; then
        fail "the program still runs after a click on \"[ Exit ]\""
        stop_app
        return 1
    fi
    [ "$APP_STATUS" = 0 ] || fail "the program ended with exit code $APP_STATUS"
}
