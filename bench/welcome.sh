#!/usr/bin/env bash
# What the welcome costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), with the sprite reference at 30 fps measured in the
# same invocation so that the ratios hold on a loaded machine:
#   before:  a start whose settings say the welcome is finished, the cat hidden: its memory;
#   open:    a first start (no settings) with the cat hidden: the welcome opens once launch is
#            ready; its memory, then WINDOW s on the first step, idle;
#   steps:   Return through every step; each logs "Welcome step S shown in N ms";
#   after:   "Let's go!" (Return on the last step), 30 s later the memory again.
# The program logs "Welcome shown in N ms" from show() to the first paint.
#
#   bench/welcome.sh [BUILD_DIR (build/rel)] [DISPLAY (:600)]
#   SETTLE=35 WINDOW=20 by default.
#
# Targets: shown <= 300 ms; a step change <= 50 ms; open resident memory <= 90 MB and, 30 s
# after "Let's go!", within 10 MB of the finished start's; an idle step <= 0.05 x the reference.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:600}
settle=${SETTLE:-35}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$window")

# start [first]: a new program on fresh folders, the cat hidden; "first" leaves the welcome to
# do. Prints its pid.
start() {
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  desktop_settings hidden
  if [[ ${1:-} == first ]]; then
    printf '{"perf.scenario": "hidden"}\n' >"$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
  fi
  "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
  echo $!
}
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do [[ -e /proc/$1 ]] || return 0; sleep 0.1; done
}

pid=$(start)
sleep "$settle"
before_rss=$(process_rss_mb "$pid")
stop "$pid"

pid=$(start first)
for _ in $(seq 300); do grep -q 'Welcome shown in' "$log" 2>/dev/null && break; sleep 0.1; done
shown=$(grep -o 'Welcome shown in [0-9]* ms' "$log" | head -1 | awk '{ print $4 }')
sleep "$settle"
open_rss=$(process_rss_mb "$pid")
read -r idle_run _ < <(run_during "$pid" "$window")
wid=$(xdotool search --name '^Welcome to Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
# Welcome, cat, reminders, Dock, done; the fifth Return is "Let's go!".
for _ in 1 2 3 4; do xdotool key --window "$wid" Return; sleep 1; done
steps=$(grep -o 'Welcome step [0-9]* shown in [0-9]* ms' "$log" || true)
xdotool key --window "$wid" Return
sleep 30
after_rss=$(process_rss_mb "$pid")
finished=$(grep -c 'welcomeCompleted\\":true' "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json" || true)
stop "$pid"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "reference-30: run time $ref_run s over $window s"
echo "$steps" | sed 's/^/  /'
awk -v ref="$ref_run" -v idle="$idle_run" -v shown="${shown:--1}" -v b="$before_rss" -v o="$open_rss" \
    -v a="$after_rss" -v finished="$finished" \
    -v worst="$(echo "$steps" | awk '{ if ($6 > m) m = $6 } END { print m + 0 }')" \
    -v n="$(echo "$steps" | grep -c . || true)" 'BEGIN {
  printf "welcome shown:          %d ms (<= 300)\n", shown
  printf "slowest step change:    %d ms over %d changes (<= 50)\n", worst, n
  printf "resident memory:        %.1f MB finished start, %.1f MB open (<= 90), %.1f MB 30 s after Let'"'"'s go! (within 10)\n", b, o, a
  if (ref > 0) printf "idle first step:        %.4f x the reference (<= 0.05)\n", idle / ref
  printf "settings written:       %s\n", (finished > 0) ? "welcomeCompleted true" : "NOT WRITTEN"
}'
