#!/usr/bin/env bash
# What the home page costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), against the plainest Qt animation (sprite-reference at
# 30 fps) measured in the same invocation, so that the ratio holds on a loaded machine:
#   open:    a second `mewtide` opens the main window on home ("Main window shown in N ms");
#   idle:    after the reveal, the paws' walk and any cross-fade (SETTLE s), the program's run time
#            and the main thread's wake-ups over WINDOW s, with the clock's seconds off;
#   behind:  the same, with an xterm holding the focus (the window's sidebar cat then rests, so
#            what is left is the page's);
#   baseline: the same window on About behind the xterm, a page without timers: the home page's
#            own wake-ups are the difference;
#   switch:  Down then Up back to home ("Page home shown in N ms"), and the resident memory;
#   seconds: a second launch with the clock's seconds on, measured the same way on home.
# The desktop cat stays hidden (perf scenario "hidden"), so its walks do not blur the figures.
#
#   bench/home-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:501)]
#   SETTLE=10 WINDOW=60 by default. TIP=dismissed starts with the voice-commands tip hidden, whose
#   turning microphone otherwise runs while the tip shows (bench/voice-orb.sh measures it).
#   STILL=1 turns the app's reduce-motion setting on: the window's sidebar cat stands still also
#   while the window is active, and what is left is the page's (the tip's microphone follows the
#   desktop's setting and still turns).
#
# Targets: first show <= 300 ms; switch to home <= 50 ms; idle on home <= 0.05 x the reference
# and <= 0.3 wake-ups a second more than About with seconds off; with seconds on the same CPU and
# about one more wake-up a second (the clock's repaint); resident memory with home open <= 90 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:501}
settle=${SETTLE:-10}
window=${WINDOW:-60}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool xterm python3
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
prefs="$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"

ref_run=$(reference_run "$window")

# launch SECONDS(true|false): a program on fresh settings with the clock's seconds as given, its
# cat hidden; prints its pid once its window is open on home.
launch() {
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  desktop_settings hidden
  "$mewtide" >/dev/null 2>&1 &
  local first=$!
  for _ in $(seq 100); do grep -q 'app.preferences' "$prefs" 2>/dev/null && break; sleep 0.1; done
  stop "$first"
  python3 - "$prefs" "$1" "${TIP:-shown}" "${STILL:-0}" <<'PY'
import json, sys
path, seconds = sys.argv[1], sys.argv[2] == "true"
doc = json.load(open(path))
prefs = json.loads(doc["app.preferences.v1"]["$text"])
prefs["clockShowsSeconds"] = seconds
if sys.argv[4] == "1":
    prefs["reduceMotion"] = True
doc["app.preferences.v1"]["$text"] = json.dumps(prefs, separators=(",", ":"))
if len(sys.argv) > 3 and sys.argv[3] == "dismissed":
    doc["siriTip.dismissed"] = True
json.dump(doc, open(path, "w"))
PY
  "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
  local pid=$!
  sleep 5
  "$mewtide" >/dev/null 2>&1 || true
  for _ in $(seq 50); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
  echo "$pid"
}
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do [[ -e /proc/$1 ]] || return 0; sleep 0.1; done
}
# measure PID: "RUN_SECONDS MAIN_WAKEUPS_PER_SECOND" over the window.
measure() {
  local main0 run
  main0=$(main_thread_switches "$1")
  read -r run _ < <(run_during "$1" "$window")
  awk -v r="$run" -v m0="$main0" -v m1="$(main_thread_switches "$1")" -v w="$window" \
    'BEGIN { printf "%.4f %.3f\n", r, (m1 - m0) / w }'
}
focus_window() {
  local wid
  wid=$(xdotool search --name '^Mewtide$' | tail -1)
  xdotool windowsize "$wid" 1200 800 2>/dev/null || true
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
}

pid=$(launch false)
first=$(grep -o 'Main window shown in [0-9]* ms' "$log" | head -1 | awk '{ print $5 }')
focus_window
sleep "$settle"
read -r home_run home_main < <(measure "$pid")
rss=$(process_rss_mb "$pid")
xterm -geometry 80x20+1300+50 &
other=$!
sleep 2
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
read -r behind_run behind_main < <(measure "$pid")
focus_window
# About is the last page, eight down from home: its idle is the baseline.
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.7; done
sleep 3
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
read -r about_run about_main < <(measure "$pid")
focus_window
for _ in 1 2 3 4 5 6 7 8; do xdotool key Up; sleep 0.7; done
sleep 1
xdotool key Down; sleep 1; xdotool key Up; sleep 1
switches=$(grep -o 'Page home shown in [0-9]* ms' "$log" | awk '{ print $5 }' | paste -sd' ')
stop "$pid"

pid=$(launch true)
focus_window
sleep "$settle"
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
read -r sec_run sec_main < <(measure "$pid")
stop "$pid"
kill "$other" 2>/dev/null || true

echo "reference-30: run time $ref_run s over $window s"
awk -v ref="$ref_run" -v w="$window" -v hr="$home_run" -v hm="$home_main" -v ar="$about_run" -v am="$about_main" \
    -v br="$behind_run" -v bm="$behind_main" -v sr="$sec_run" -v sm="$sec_main" -v first="${first:--1}" -v rss="$rss" -v sw="$switches" 'BEGIN {
  printf "first show:               %d ms (<= 300)\n", first
  printf "switches to home:         %s ms (<= 50)\n", sw
  printf "home, window active:      %.4f x the reference, main thread %.3f wake-ups/s\n", hr / ref, hm
  printf "home behind an xterm, seconds off: %.4f x the reference (<= 0.05), main thread %.3f wake-ups/s\n", br / ref, bm
  printf "About behind an xterm:    %.4f x the reference, main thread %.3f wake-ups/s\n", ar / ref, am
  printf "the page'\''s own wake-ups:   %.3f a second (<= 0.3)\n", bm - am
  printf "home behind an xterm, seconds on: %.4f x the reference, main thread %.3f wake-ups/s (%+.3f: one repaint a second)\n", sr / ref, sm, sm - bm
  printf "resident memory, home:    %.1f MB (<= 90)\n", rss
}'
