#!/bin/sh
# Walks the wizard's window as a user's desktop shows it: on an X server of
# its own (Xvfb, 1920x1080) under openbox, at a scale, with a workbook;
# pictures of the whole screen at the start, after a resize to 1100x750 and
# after a resize far below the smallest size.
# Usage: walk-window.sh BUILD_DIR OUTDIR SCALE
set -eu
build=$1 out=$2 scale=$3
work=$(mktemp -d)
display=231
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
sleep 1
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
sleep 1
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/bin/tessmark-lumora" "$(dirname "$0")/../tests/gui/fixtures/contacts.xlsx" >/dev/null 2>&1 &
wizard=$!
sleep 3
window=$(xdotool search --onlyvisible --name "Tessmark Lumora" | head -1)
import -window root "$out/walk-start@${scale}x.png"
xdotool windowsize "$window" $((1100 * scale)) $((750 * scale))
sleep 1
import -window root "$out/walk-resized@${scale}x.png"
xdotool windowsize "$window" 200 200
sleep 1
import -window root "$out/walk-too-small@${scale}x.png"
kill "$wizard" "$manager" "$server" 2>/dev/null || true
rm -rf "$work"
