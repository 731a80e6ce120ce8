#!/usr/bin/env bash
# What the Activity page costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), against the plainest Qt animation (sprite-reference at
# 30 fps) measured in the same invocation, so that the ratio holds on a loaded machine:
#   history: tools/activitydata writes 90 days of reminder history (30 events a day) and 30 days of
#            focus sessions (4 a day) into the run's data folder before the program starts;
#   switch:  the main window opens on home at 1200 x 800 and Down six times brings the Activity
#            page ("Page activity shown in N ms"); clicks on Week and on Day each log "Activity
#            range shown in N ms", from the click to the chart's paint;
#   idle:    the page open, the pointer off the window, for WINDOW seconds (40 by default, past one
#            of the dashboard's 30 s refreshes), active and then behind an xterm that holds the
#            focus; then the Desktop page, active, for the window's own share.
# The desktop cat stays hidden (perf scenario "hidden"), so its walks do not blur the figures.
#
#   bench/activity-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:531)]
#   SETTLE=35 WINDOW=40 by default.
#
# Targets: the page and each range shown in <= 50 ms; open and idle <= 0.05 x the reference.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:531}
settle=${SETTLE:-35}
window=${WINDOW:-40}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool xterm
generator="$build/tools/activitydata/activitydata"
[[ -x $generator ]] || { echo "no $generator; build it first (Release)" >&2; exit 1; }
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$window")

"$generator" >"$DESKTOP_TMP/generator.out"
mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
"$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do [[ -e /proc/$pid ]] || return 0; sleep 0.1; done
}
trap 'stop; desktop_stop' EXIT
sleep "$settle"

"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowsize "$wid" 1200 800
xdotool windowmove "$wid" 0 0
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
for _ in 1 2 3 4 5 6; do xdotool key Down; sleep 0.7; done
sleep 2
page_ms=$(grep -o 'Page activity shown in [0-9]* ms' "$log" | tail -1 | awk '{ print $5 }')

# The range switch sits centred under the page title: at 1200 points wide, Day at 664 and Week
# at 756 across, 88 down the window's content.
xdotool mousemove --window "$wid" 756 88 click 1
sleep 1.5
xdotool mousemove --window "$wid" 664 88 click 1
sleep 1.5
ranges=$(grep -o 'Activity range shown in [0-9]* ms' "$log" | awk '{ print $5 }' | paste -sd' ')

xdotool mousemove 1600 1000
sleep 2
read -r active_run _ < <(run_during "$pid" "$window")
xterm -geometry 80x20+1250+50 &
other=$!
sleep 2
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
read -r behind_run _ < <(run_during "$pid" "$window")
kill "$other" 2>/dev/null || true

# The same window one page up (Desktop), active: what the window costs without this page.
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key Up
sleep 2
xdotool mousemove 1600 1000
sleep 2
read -r desktop_run _ < <(run_during "$pid" "$window")

echo "reference-30: run time $ref_run s over $window s; $(cat "$DESKTOP_TMP/generator.out")"
awk -v ref="$ref_run" -v act="$active_run" -v beh="$behind_run" -v desk="$desktop_run" -v page="${page_ms:--1}" -v ranges="$ranges" 'BEGIN {
  printf "Page activity shown:      %d ms (<= 50)\n", page
  n = split(ranges, r, " ")
  printf "Activity range shown:     %s ms, Week then Day (<= 50 each)\n", (n ? ranges : "none")
  if (ref > 0) {
    printf "open and idle, active:    %.4f x the reference (<= 0.05)\n", act / ref
    printf "open and idle, behind:    %.4f x the reference (<= 0.05)\n", beh / ref
    printf "Desktop page, active:     %.4f x the reference (the window without this page)\n", desk / ref
  }
}'
