#!/usr/bin/env bash
# What the Schedule page costs the real program on a private desktop (Xvfb, openbox, xcompmgr,
# a private session bus, fresh XDG folders), with the plainest Qt animation (sprite-reference at
# 30 fps) measured in the same invocation so that the CPU ratios hold on a loaded machine. The
# cat is hidden (perf scenario "hidden") so that only the window is measured:
#   home:     a second `mewtide` opens the window on home; idle for IDLE s;
#   schedule: Down four times to the Schedule page ("Page schedule shown in N ms"); idle for
#             IDLE s from 15 s later (the bars' reveal and the picture's two plays are over);
#             then Down and Up again for a second show;
#   fling:    the ball is pressed where the page logged it ("Now ball home at X,Y", debug), moved
#             four times by 40 pixels and released; measured over the 5 s of its flight, then
#             idle again from 2 s after it is home.
#
#   bench/schedule-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:521)]
#   SETTLE=35 IDLE=120 by default.
#
# Targets: the page shown in <= 50 ms, first and again; idle <= 0.05 x the reference and main-
# thread wake-ups <= 1 a minute above the home page's; the fling <= 1.0 x the reference over its
# 5 s; after it, the idle figures again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:521}
settle=${SETTLE:-35}
idle=${IDLE:-120}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$idle")

# idle_of PID: "run_seconds main_thread_wakeups" over IDLE s.
idle_of() {
  local m0 m1 run
  m0=$(main_thread_switches "$1")
  read -r run _ < <(run_during "$1" "$idle")
  m1=$(main_thread_switches "$1")
  echo "$run $((m1 - m0))"
}
shown_ms() { grep -o 'Page schedule shown in [0-9]* ms' "$log" | sed -n "${1}p" | awk '{ print $5 }'; }

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
QT_LOGGING_RULES="Whiskerly.settings.debug=true" "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep "$settle"
"$mewtide" >/dev/null 2>&1 || true
sleep 3
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 2
read -r home_run home_wakes < <(idle_of "$pid")

for _ in 1 2 3 4; do xdotool key Down; sleep 0.7; done
# Past the page's appearing: the bars' reveal and the picture's two plays at 3 fps.
sleep 15
read -r page_run page_wakes < <(idle_of "$pid")
xdotool key Down; sleep 1; xdotool key Up; sleep 2

at=$(grep -o 'Now ball home at [0-9]*,[0-9]*' "$log" | tail -1 | awk '{ print $5 }')
x=${at%,*}; y=${at#*,}
xdotool mousemove "$x" "$y"; sleep 0.3
xdotool mousedown 1
for i in 1 2 3 4; do xdotool mousemove $((x + 40 * i)) $((y - 40 * i)); sleep 0.01; done
xdotool mouseup 1
read -r fling_run _ < <(run_during "$pid" 5)
sleep 2.5
read -r after_run after_wakes < <(idle_of "$pid")
kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true

echo "reference-30: run time $ref_run s over $idle s; ball pressed at $x,$y"
awk -v ref="$ref_run" -v idle="$idle" -v first="$(shown_ms 1)" -v again="$(shown_ms 2)" \
    -v hr="$home_run" -v hw="$home_wakes" -v pr="$page_run" -v pw="$page_wakes" -v fr="$fling_run" \
    -v ar="$after_run" -v aw="$after_wakes" 'BEGIN {
  printf "page shown:             %s ms first, %s ms again (<= 50)\n", first, again
  printf "home page, idle:        %.4f x the reference, %d main-thread wake-ups over %d s\n", hr / ref, hw, idle
  printf "schedule page, idle:    %.4f x the reference (<= 0.05), %+.1f main-thread wake-ups a minute over home (<= 1)\n", pr / ref, (pw - hw) * 60 / idle
  printf "fling, 5 s:             %.4f x the reference (<= 1.0)\n", fr / (ref * 5 / idle)
  printf "after the fling, idle:  %.4f x the reference (<= 0.05), %+.1f main-thread wake-ups a minute over home (<= 1)\n", ar / ref, (aw - hw) * 60 / idle
}'
