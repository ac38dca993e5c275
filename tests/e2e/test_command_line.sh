#!/usr/bin/env bash
# The program reads no command line, and Qt's own options do nothing either: a
# run with them shows the very same window, under the same name, as a run
# without them.
source "$(dirname "$0")/lib.sh"

start_x
new_start_dir with-catalogue

# run_and_shoot OUT: starts the program with E2E_APP_ARGS, keeps a picture of
# its window in OUT and its name in NAME, and ends it.
run_and_shoot() {
    start_app --dismiss
    mouse_move_abs 1200 1000
    settle
    shot "$E2E_TMP/screen.png"
    crop_window "$E2E_TMP/screen.png" "$1"
    NAME=$(window_name "$WIN")
    POS="$WIN_X,$WIN_Y"
    stop_app
}

E2E_APP_ARGS=()
run_and_shoot "$E2E_TMP/plain.png"
PLAIN_NAME=$NAME PLAIN_POS=$POS

printf 'QWidget { background: red; color: red; }\n' >"$START_DIR/red.qss"
E2E_APP_ARGS=(-reverse -qwindowtitle Renamed -style windows -stylesheet "$START_DIR/red.qss")
run_and_shoot "$E2E_TMP/with-options.png"

check "with Qt's options the window keeps its name \"$PLAIN_NAME\""
[ "$NAME" = "$PLAIN_NAME" ] || fail "with Qt's options the window is named \"$NAME\""
check "with Qt's options the window comes up where it did without them"
[ "$POS" = "$PLAIN_POS" ] || fail "with Qt's options the window is at $POS, without them at $PLAIN_POS"
check "with Qt's options the window looks exactly as without them (nothing mirrored, restyled or recoloured)"
if ! [ "$(compare -metric AE "$E2E_TMP/plain.png" "$E2E_TMP/with-options.png" null: 2>&1)" = 0 ]; then
    keep_shot "$E2E_TMP/plain.png" plain
    keep_shot "$E2E_TMP/with-options.png" with-options
    fail "the window differs from a run without options (see $E2E_OUT/$E2E_NAME-*.png)"
fi

finish
