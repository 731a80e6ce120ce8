#!/usr/bin/env bash
# The Desktop page of the main window on a two-screen desktop (Xorg's dummy driver: a laptop
# panel beside a taller monitor), beside the plainest Qt animation (sprite-reference at 30 fps)
# measured in the same invocation so that the ratio holds on a loaded machine:
#   switch:  the window opens on home, Down is pressed five times to reach Desktop; the program
#            logs "Page desktop shown in N ms";
#   idle:    the run time on the page over the window, active, and before it on Schedule (a
#            page without a view of its own) for comparison;
#   change:  `xrandr --delmonitor HDMI-1`, then the monitor is set again; each change must
#            rebuild the map once ("Display map built: N screens in X ms").
#
#   bench/desktop-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:541)]
#   Needs root (Xorg). SETTLE=35 WINDOW=20 by default.
#
# Targets: switch <= 50 ms; idle on the page <= 0.05 x the reference; one rebuild per screen
# change, each <= 10 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:541}
settle=${SETTLE:-35}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool Xorg
desktop_start_two_screens "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$window")

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
"$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep "$settle"
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
for _ in 1 2 3 4; do xdotool key Down; sleep 0.7; done
sleep 3
# The window's own cost on the page before, which has no view of its own yet, for comparison.
before_run=$(run_during "$pid" "$window" | cut -d' ' -f1)
xdotool key Down
sleep 3
switch=$(grep -o 'Page desktop shown in [0-9]* ms' "$log" | tail -1 | awk '{ print $5 }')
idle_run=$(run_during "$pid" "$window" | cut -d' ' -f1)

builds() { grep -c 'Display map built' "$log" || true; }
before=$(builds)
xrandr --delmonitor HDMI-1
sleep 2
after_unplug=$(builds)
xrandr --setmonitor HDMI-1 1760/600x1440/340+1440+0 none
sleep 2
after_replug=$(builds)
times=$(grep -o 'Display map built: [0-9]* screens in [0-9.]* ms' "$log" | tail -2 | awk '{ print $4 "/" $7 }' | paste -sd' ')
kill "$pid" 2>/dev/null || true
for _ in $(seq 100); do [[ -e /proc/$pid ]] || break; sleep 0.1; done

echo "reference-30: run time $ref_run s over $window s"
awk -v ref="$ref_run" -v idle="$idle_run" -v prev="$before_run" -v sw="${switch:--1}" -v b="$before" -v u="$after_unplug" \
    -v r="$after_replug" -v t="$times" 'BEGIN {
  printf "switch to Desktop:      %d ms (<= 50)\n", sw
  if (ref > 0) printf "idle on the page:       %.4f x the reference (<= 0.05)\n", idle / ref
  if (ref > 0) printf "idle on Schedule:       %.4f x the reference (the window without the page)\n", prev / ref
  printf "map builds per change:  unplug %d, replug %d (1 each)\n", u - b, r - u
  printf "last builds (screens/ms): %s (<= 10 ms)\n", t
}'
