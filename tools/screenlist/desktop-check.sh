#!/usr/bin/env bash
# Shows what screenlist prints on a small desktop: Xvfb with openbox, a tint2 panel along the
# bottom that reserves a strut, and an attempt at a second monitor with xrandr --setmonitor.
# Runs screenlist at scale 1 and at scale 2 (QT_SCREEN_SCALE_FACTORS) and prints the work area
# as the window manager publishes it. PANEL_WIDTH sets the panel's width (100% unless given).
# With FULLSCREEN=1 it then opens a test window, makes it full screen with wmctrl and back
# while screenlist watches, and prints what screenlist saw and logged. Everything it starts is
# stopped at the end.
#
#   tools/screenlist/desktop-check.sh BUILD_DIR [DISPLAY_NUMBER]
set -euo pipefail

build=${1:?usage: desktop-check.sh BUILD_DIR [DISPLAY_NUMBER]}
number=${2:-51}
screenlist=$build/tools/screenlist/screenlist
[[ -x $screenlist ]] || { echo "no $screenlist; build first" >&2; exit 1; }
export DISPLAY=:$number
[[ -e /tmp/.X11-unix/X$number ]] && { echo "display $DISPLAY is in use" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 "${SCREEN_SIZE:-1920x1080}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done

read -r bus_address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$bus_address

# Two monitors on a wider root, when asked for: SCREEN_SIZE=3200x1080 MONITORS=1 puts a
# 1280 x 1024 monitor at the left and the 1920 x 1080 primary right of it.
if [[ -n ${MONITORS:-} ]]; then
  xrandr --setmonitor '*DP-1' 1920/508x1080/286+1280+0 screen >/dev/null
  xrandr --setmonitor HDMI-1 1280/338x1024/270+0+0 none
fi
echo "== xrandr --listmonitors"
xrandr --listmonitors

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
cat >"$work/tint2rc" <<RC
panel_items = T
panel_position = bottom center horizontal
panel_size = ${PANEL_WIDTH:-100%} 32
panel_margin = 0 0
panel_padding = 2 0 2
panel_layer = top
panel_monitor = primary
strut_policy = follow_size
autohide = 0
RC
sleep 1
tint2 -c "$work/tint2rc" >"$work/tint2.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break; sleep 0.1; done
sleep 1

echo "== xprop -root _NET_WORKAREA"
xprop -root _NET_WORKAREA
echo "== the panel's strut"
for w in $(xwininfo -root -tree | awk '/"tint2"/ {print $1}'); do
  xprop -id "$w" _NET_WM_STRUT_PARTIAL 2>/dev/null | grep -v 'not found' || true
done
echo "== screenlist, scale 1"
QT_QPA_PLATFORM=xcb "$screenlist" 2>/dev/null
echo "== screenlist, scale 2"
QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS=2 "$screenlist" 2>/dev/null

if [[ -n ${FULLSCREEN:-} ]]; then
  xmessage -name fullscreen-test -geometry 600x300+200+200 "a test window" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do wmctrl -l | grep -q 'fullscreen-test\|xmessage' && break; sleep 0.1; done
  wmctrl -a xmessage || true
  sleep 0.5
  echo "== screenlist --watch, with the test window full screen and back"
  QT_QPA_PLATFORM=xcb "$screenlist" --watch 6 >"$work/watch.out" 2>"$work/watch.log" &
  watcher=$!
  pids+=("$watcher")
  sleep 2
  echo "-- wmctrl -r :ACTIVE: -b add,fullscreen"
  wmctrl -r :ACTIVE: -b add,fullscreen
  sleep 2
  echo "-- wmctrl -r :ACTIVE: -b remove,fullscreen"
  wmctrl -r :ACTIVE: -b remove,fullscreen
  wait "$watcher" || true
  grep -E '^(full screen|-- change)' "$work/watch.out" || true
  echo "== logged"
  grep 'Whiskerly.display' "$work/watch.log" || true
fi
