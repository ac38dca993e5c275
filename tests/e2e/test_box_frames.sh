#!/usr/bin/env bash
# The program's boxes and the lists dialog under openbox: none offers minimise
# or maximise (a minimised modal window would leave the main window blocked with
# nothing on the screen), the lists dialog keeps its title bar, its size
# handling and the close it had, and every box's caption shows whole in the
# window manager's title font.
source "$(dirname "$0")/flows.sh"

start_x --wm
new_start_dir
write_settings <<'EOF'
[DiveLists]
Count=1
Last=0
Name1=Pomtar's list for the third of June
Height1=000000
Dive1-1=5253B
EOF

# allowed_actions WIN: the words of the window manager's _NET_WM_ALLOWED_ACTIONS.
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/^[^=]*= //p' |
        tr ',' '\n' | sed -n 's/.*_WM_ACTION_\([A-Z_]*\).*/\1/p' | tr '\n' ' '
}

# frame_extents WIN: left right top bottom of the frame the manager put around it.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ','; }

# expect_no_minimise_or_maximise WIN WHAT
expect_no_minimise_or_maximise() {
    local actions
    actions=" $(allowed_actions "$1") "
    check "$2 offers neither minimise nor maximise"
    case "$actions" in
    *" MINIMIZE "* | *" MAXIMIZE_HORZ "* | *" MAXIMIZE_VERT "*)
        fail "$2 offers:$actions"
        ;;
    esac
}

# The title font as openbox's configuration names it (size in points).
read -r TITLE_FAMILY TITLE_POINTS TITLE_WEIGHT < <(
    awk '/<font place="ActiveWindow">/ { f = 1 } f && /<name>/ { gsub(/.*<name>|<\/name>.*/, ""); n = $0 }
         f && /<size>/ { gsub(/.*<size>|<\/size>.*/, ""); s = $0 }
         f && /<weight>/ { gsub(/.*<weight>|<\/weight>.*/, ""); w = $0 }
         f && /<\/font>/ { print n, s, w; exit }' /etc/xdg/openbox/rc.xml)
TITLE_FONT_FILE=$(fc-match -f '%{file}' "${TITLE_FAMILY:-sans}:${TITLE_WEIGHT:-bold}")

# title_width TEXT: how wide TEXT is in the title font at 96 dpi.
title_width() {
    convert -font "$TITLE_FONT_FILE" -density 96 -pointsize "${TITLE_POINTS:-8}" label:"$1" -format '%w' info:
}

# label_width WIN: the width of the place openbox keeps for the caption in the
# title bar of WIN's frame: the widest of the frame's windows lower than the bar.
label_width() {
    local frame top
    frame=$(xwininfo -id "$1" -tree 2>/dev/null | awk '/Parent window id/ { print $4 }')
    read -r _ _ top _ < <(frame_extents "$1")
    xwininfo -id "$frame" -tree 2>/dev/null |
        awk -v top="${top:-0}" '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) {
                split($i, g, /[x+]/); if (g[2] >= 8 && g[2] <= top - 3 && g[1] > 2 * g[2] && g[1] > w) w = g[1]
             } }
             END { print w + 0 }'
}

# expect_caption_whole WIN CAPTION WHAT
expect_caption_whole() {
    local room want
    room=$(label_width "$1")
    want=$(title_width "$2")
    check "$3 shows its caption \"$2\" whole (the title bar keeps $room pixels for it, it needs $want)"
    [ "$room" -ge "$want" ] || fail "$3 is too narrow for its caption: $room pixels in its title bar, \"$2\" needs $want"
}

# check_box NAME WHAT: the box captioned NAME comes up, offers no minimise or
# maximise and shows its caption whole; sets BOX.
check_box() {
    check "$2 comes up"
    if ! wait_window_named "$1"; then
        fail "no window captioned \"$1\""
        return 1
    fi
    wait_until "$E2E_TIMEOUT" eval '[ -n "$(allowed_actions "$BOX")" ]'
    expect_no_minimise_or_maximise "$BOX" "$2"
    expect_caption_whole "$BOX" "$1" "$2"
}

say "-- the missing catalogue's message"
launch_app
if check_box "$APP_TITLE" "the missing-catalogue message box"; then
    press_return_on "$BOX"
fi
wait_main_window
make_active "$WIN"

say "-- the input box that names a list"
click_link remember
if check_box "$REMEMBER_TITLE" "the input box of \"[ Remember This List ]\""; then
    make_active "$BOX"
    key Escape
    wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "Esc leaves the input box up"
fi

say "-- the lists dialog"
click_link lists
if check_box "$LISTS_TITLE" "the lists dialog"; then
    DLG=$BOX
    actions=" $(allowed_actions "$DLG") "
    for a in MOVE RESIZE CLOSE; do
        check "the lists dialog still offers $a"
        [[ "$actions" == *" $a "* ]] || fail "the lists dialog offers only:$actions"
    done
    read -r el er et eb < <(frame_extents "$DLG")
    check "the lists dialog keeps its title bar"
    [ "${et:-0}" -gt $((${eb:-0} + 5)) ] || fail "the lists dialog's frame is $el $er $et $eb: no title bar"

    say "-- the input box that renames a list"
    read -r BOX_X BOX_Y BOX_W BOX_H < <(geometry_of "$DLG")
    make_active "$DLG"
    lists_button rename
    if check_box "$RENAME_TITLE" "the input box of Rename"; then
        make_active "$BOX"
        key Escape
        wait_until "$E2E_TIMEOUT" window_gone "$BOX" || fail "Esc leaves the rename box up"
    fi
    make_active "$DLG"
    key c
    wait_until "$E2E_TIMEOUT" window_gone "$DLG" || fail "C leaves the lists dialog up"
fi

say "-- the credits"
make_active "$WIN"
click_link credits
if check_box "$APP_TITLE" "the credits box"; then
    press_return_on "$BOX"
fi

finish
