#!/usr/bin/env bash
# Dragging without a window manager, where the program moves its window itself.
exec bash "$(dirname "$0")/test_drag.sh" --no-wm
