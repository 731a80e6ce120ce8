#!/usr/bin/env bash
# The desktop cat's panel on a private desktop (Xvfb 1920x1080, openbox, xcompmgr, a private
# bus) with tint2 as the bottom panel, reserving its strip: where the cat starts, where a drag
# dropped over the panel lands with perching off and on, a panel as wide as the screen, a click
# on the cat and one on its clear pixels, and a monitor taken away under the cat. Screenshots
# go to OUT; the lines cat-panel printed are shown after each scene.
#
#   bench/cat-panel-desktop.sh [BUILD_DIR (build/test)] [OUT (/tmp/cat-panel-desktop)] [DISPLAY (:44)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/test}
out=${2:-/tmp/cat-panel-desktop}
display=${3:-:44}
bin=$build/bench/sprite/cat-panel
[[ -x $bin ]] || { echo "no $bin; build it first" >&2; exit 1; }
for tool in tint2 xdotool xev xrandr import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"
source "$here/lib/desktop.sh"
desktop_start "$display"

# panel WIDTH: (re)starts tint2 at the bottom, WIDTH wide, 48 pixels high, with a strut.
panel_pid=
panel() {
  [[ -n $panel_pid ]] && { kill "$panel_pid" 2>/dev/null || true; wait "$panel_pid" 2>/dev/null || true; }
  local rc=$DESKTOP_TMP/tint2rc
  cat >"$rc" <<RC
rounded = 0
border_width = 0
background_color = #203050 100
border_color = #000000 0

panel_items = T
panel_size = $1 48
panel_margin = 0 0
panel_padding = 4 4 4
panel_position = bottom center horizontal
panel_layer = top
panel_dock = 0
strut_policy = follow_size
panel_background_id = 1
taskbar_mode = single_desktop
taskbar_background_id = 0
RC
  tint2 -c "$rc" >"$DESKTOP_TMP/tint2.log" 2>&1 &
  panel_pid=$!
  DESKTOP_PIDS+=("$panel_pid")
  sleep 1.5
}

# cat ARGS...: starts cat-panel and waits for its first frame.
cat_pid=
cat_log=$DESKTOP_TMP/cat.log
cat_start() {
  cat_stop
  : >"$cat_log"
  "$bin" --entrance puff --seconds 60 "$@" 2>"$cat_log" &
  cat_pid=$!
  for _ in $(seq 50); do grep -q "first frame drawn" "$cat_log" && break; sleep 0.1; done
}
cat_stop() {
  [[ -n $cat_pid ]] && { kill "$cat_pid" 2>/dev/null || true; wait "$cat_pid" 2>/dev/null || true; }
  cat_pid=
}
say() { grep -E "^cat |clicked" "$cat_log" | sed 's/^/    /' || true; }
shot() { import -window root "$out/$1.png"; echo "  shot $out/$1.png"; }

# drag X0 Y0 X1 Y1: presses at (X0, Y0), moves there in steps, releases.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  for i in $(seq 1 12); do
    xdotool mousemove $(($1 + ($3 - $1) * i / 12)) $(($2 + ($4 - $2) * i / 12))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 1
}

# The cat's window is 140 points square; its body is about 70 in and 90 down from its top left.
echo "start, the panel half as wide as the screen, perching off"
panel 50%
xev -geometry 300x220+0+860 -event button >"$DESKTOP_TMP/xev.log" 2>&1 &
xev_pid=$!
DESKTOP_PIDS+=("$xev_pid")
sleep 1
cat_start
sleep 1.5
shot start
say

echo "a click on the cat's body, then one on its clear top-left corner"
xdotool mousemove 110 1030 click 1
sleep 0.5
xdotool mousemove 48 948 click 1
sleep 0.5
say
echo "    the window below got $(grep -c ButtonPress "$DESKTOP_TMP/xev.log" || true) press(es)"
grep -A2 ButtonPress "$DESKTOP_TMP/xev.log" | grep -o "(.*),.*root:(.*)" | sed 's/^/    xev: /' || true
kill "$xev_pid" 2>/dev/null || true

echo "dragged and dropped over the panel, perching off"
drag 110 1030 960 1000
shot drop-perching-off
say

echo "the same with perching on"
cat_start --perching
sleep 1.5
drag 110 1030 960 1000
shot drop-perching-on
say

echo "a panel as wide as the screen"
cat_stop
panel 100%
cat_start
import -window root "$out/full-width-first-frame.png"
echo "  shot $out/full-width-first-frame.png"
sleep 1.5
shot full-width
say

echo "two monitors; the cat dragged onto the right one, then that monitor deleted"
cat_stop
kill "$panel_pid" 2>/dev/null || true
xrandr --setmonitor left 960/254x1080/286+0+0 screen >/dev/null
xrandr --setmonitor right 960/254x1080/286+960+0 none >/dev/null
sleep 0.5
cat_start
sleep 1.5
drag 110 1030 1400 700
shot two-monitors
xrandr --delmonitor right >/dev/null
sleep 1.5
shot monitor-deleted
say
cat_stop
