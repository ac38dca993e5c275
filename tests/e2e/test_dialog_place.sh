#!/usr/bin/env bash
# The lists dialog opened as the first framed window of a fresh window manager
# (which then still loads its theme, so the frame comes late): from the moment
# it shows, it stands centred on the main window at 478 x 290, frame included,
# and never moves or changes size on its own.
source "$(dirname "$0")/flows.sh"

start_x --wm
new_start_dir with-catalogue
write_settings <<'EOF2'
[Form]
Left=300
Top=400
[DiveLists]
Count=1
Last=0
Name1=One
Height1=000000
Dive1-1=5253B
EOF2
start_app --dismiss

# Every place the framed dialog shows at ("x y w h", frame included) until the
# program and the window manager are idle, one entry per change.
read -r l t w h <<<"${LINK_RECT[lists]}"
xdotool mousemove -- $((WIN_X + MENU_X + l + w / 2)) $((WIN_Y + MENU_Y + t + h / 2)) click 1
SEEN=()
BOX=""
last=""
end_ns=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
while [ "$(date +%s%N)" -lt "$end_ns" ]; do
    if [ -n "$BOX" ] || _e2e_find_named "$LISTS_TITLE"; then
        if framed "$BOX"; then
            g=$(outer_geometry_of "$BOX")
            [ "$g" = "$last" ] || SEEN+=("$g")
            last=$g
            _e2e_all_idle && break
        fi
    fi
done

check "\"[ My Dive Lists ]\" brings up the framed dialog \"$LISTS_TITLE\""
[ -n "$last" ] || die "no framed window captioned \"$LISTS_TITLE\" after a click on \"[ My Dive Lists ]\""
want="$((WIN_X + (765 - 478) / 2)) $((WIN_Y + (220 - 290) / 2)) 478 290"
check "the dialog shows only at $want (x y w h, frame included)"
for g in "${SEEN[@]}"; do
    [ "$g" = "$want" ] || fail "the dialog showed with its frame at x y w h = $g, expected $want"
done
check "it stays there once everything is idle"
settle
g=$(outer_geometry_of "$BOX")
[ "$g" = "$want" ] || fail "the dialog ended with its frame at x y w h = $g, expected $want"

finish
