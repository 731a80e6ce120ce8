#!/usr/bin/env bash
# What the Focus page costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), against the plainest Qt animation (sprite-reference at
# 30 fps) measured in the same invocation, so that the ratio holds on a loaded machine:
#   switch:  the main window opens on home and Down twice brings the Focus page; the program logs
#            "Page focus shown in N ms";
#   running: `mewtide start-focus` starts a focus; after the nap's two passes the program's run
#            time and the main thread's wake-ups are read over the window, first with the window
#            active (the sidebar's cat mirror then plays, which is the window's and not the
#            page's), then behind an xterm that holds the focus (the page alone);
#   hidden:  the window minimised, the same focus still running: the main thread's wake-ups again,
#            which should be the controller's 1 s tick and nothing of the page's own;
#   closed:  Ctrl+W closes the window, for the baseline of a running focus without a page.
# The desktop cat stays hidden (perf scenario "hidden"), so its walks do not blur the figures.
#
#   bench/focus-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:481)]
#   SETTLE=35 NAP=15 WINDOW=20 by default.
#
# Targets: switch <= 50 ms; running behind the xterm <= 0.05 x the reference, main-thread wake-ups
# about 1 a second (the controller's tick); minimised within 0.3 a second of closed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:481}
settle=${SETTLE:-35}
nap=${NAP:-15}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool xterm
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$window")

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

# main_rate SECONDS: the main thread's wake-ups a second over the next SECONDS.
main_rate() {
  local before after
  before=$(main_thread_switches "$pid")
  sleep "$1"
  after=$(main_thread_switches "$pid")
  awk -v a="$after" -v b="$before" -v s="$1" 'BEGIN { printf "%.2f", (a - b) / s }'
}

"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key Down
sleep 1
xdotool key Down
sleep 2
switch=$(grep -o 'Page focus shown in [0-9]* ms' "$log" | tail -1 | awk '{ print $5 }')

"$mewtide" start-focus >/dev/null 2>&1 || true
sleep "$nap"
read -r active_run _ < <(run_during "$pid" "$window")
xterm -geometry 80x20+1200+50 &
other=$!
sleep 2
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
read -r behind_run _ < <(run_during "$pid" "$window")
running_main=$(main_rate "$window")
kill "$other" 2>/dev/null || true

xdotool windowminimize --sync "$wid" 2>/dev/null || true
sleep 3
hidden_main=$(main_rate "$window")

xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key ctrl+w
sleep 3
read -r closed_run _ < <(run_during "$pid" "$window")
closed_main=$(main_rate "$window")
"$mewtide" stop-focus >/dev/null 2>&1 || true

echo "reference-30: run time $ref_run s over $window s"
awk -v ref="$ref_run" -v act="$active_run" -v run="$behind_run" -v sw="${switch:--1}" -v rm="$running_main" -v hm="$hidden_main" \
    -v cm="$closed_main" -v clo="$closed_run" 'BEGIN {
  printf "switch to the Focus page:       %d ms (<= 50)\n", sw
  if (ref > 0) {
    printf "Focus page, a focus running, window active:    %.4f x the reference (the sidebar cat included)\n", act / ref
    printf "Focus page, a focus running, behind an xterm:  %.4f x the reference (<= 0.05)\n", run / ref
    printf "window closed, the same focus running:         %.4f x the reference (the page takes the difference)\n", clo / ref
  }
  printf "main-thread wake-ups a second:  %.2f shown behind the xterm, %.2f minimised, %.2f closed (the 1 s tick; minimised within 0.3 of closed)\n", rm, hm, cm
}'
