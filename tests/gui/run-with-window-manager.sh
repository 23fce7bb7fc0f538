#!/bin/sh
# Runs a test program on an X server of its own (Xvfb) under a window manager
# (openbox), as a user's desktop would show the wizard. Exits 77, which CTest
# counts as skipped, when Xvfb, openbox, xdotool or xprop is missing.
# Usage: run-with-window-manager.sh PROGRAM [ARGUMENTS...]
set -u
for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
server=""
manager=""
finish() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$work"
}
trap finish EXIT

# Polls until the command succeeds, for at most ten seconds, and gives up
# early when the process whose id is the first argument has ended.
wait_for() {
  process=$1
  shift
  tries=200
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ] || ! kill -0 "$process" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
}

# A free display from 200 on; the server writes its number once it listens.
display=200
while [ -z "$server" ]; do
  if [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; then
    display=$((display + 1))
    continue
  fi
  : >"$work/ready"
  Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/ready" 2>"$work/xvfb.log" &
  server=$!
  if ! wait_for "$server" test -s "$work/ready"; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
    display=$((display + 1))
    [ "$display" -lt 260 ] || { cat "$work/xvfb.log"; echo "no X server could start"; exit 1; }
  fi
done
export DISPLAY=":$display"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
if ! wait_for "$manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  cat "$work/xvfb.log" "$work/openbox.log"
  echo "the window manager did not start on $DISPLAY"
  exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
