#!/usr/bin/env bash
# Closing: the "[ Exit ]" link and the window manager's close (Alt+F4) each end
# the program with code 0 and, without a settings file before, leave one that
# holds exactly the window's position, no lists and no current list.
source "$(dirname "$0")/lib.sh"

EXPECTED=$'DiveLists/Count=0\nDiveLists/Last=0\nForm/Left=0\nForm/Top=0'

expect_fresh_settings() {
    local file=$START_DIR/Tarnholt.Ini got
    check "the program ended with exit code 0"
    [ "$APP_STATUS" = 0 ] || fail "the program ended with exit code $APP_STATUS"
    check "Tarnholt.Ini was written in the start folder"
    if [ ! -f "$file" ]; then
        fail "no Tarnholt.Ini in the start folder"
        return
    fi
    check "it holds exactly Form/Left=0, Form/Top=0, DiveLists/Count=0 and DiveLists/Last=0"
    got=$(ini_entries "$file" | sort)
    [ "$got" = "$EXPECTED" ] || fail "Tarnholt.Ini holds: $(echo "$got" | tr '\n' ' ')"
}

start_x --wm

say "-- the [ Exit ] link"
new_start_dir
start_app --dismiss
click 48 184
check "a click on \"[ Exit ]\" ends the program"
if wait_app_exit; then
    expect_fresh_settings
else
    fail "the program still runs after a click on \"[ Exit ]\""
    stop_app
fi

say "-- Alt+F4"
new_start_dir
start_app --dismiss
focus_window "$WIN"
key alt+F4
check "Alt+F4 ends the program"
if wait_app_exit; then
    expect_fresh_settings
else
    fail "the program still runs after Alt+F4"
    stop_app
fi

finish
