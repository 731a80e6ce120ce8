#!/usr/bin/env bash
# What the desktop cat's real panel costs, against the plainest animation Qt can show: each
# program runs alone on a private desktop (Xvfb, openbox, xcompmgr, a private bus, fresh XDG
# folders), is left to settle and measured over a window: CPU as the threads' nanosecond run
# time, wake-ups from context switches, resident memory; and how long the panel takes from its process's start
# to its first drawn frame. The cat lives as in the application (behaviour engine and cat
# controller), except while walking back and forth. The reference runs in the same invocation,
# so the ratios hold even on a loaded machine; the absolute figures do not.
#
#   bench/cat-panel.sh [BUILD_DIR (build/release)] [DISPLAY (:23)]
#   SETTLE=10 WINDOW=60 by default; the away nap settles AWAY_SETTLE=30 s, past its freeze.
#
# Targets: start to first frame drawn <= 0.5 s; the living cat <= 0.35 x the reference at
# 30 fps; walking back and forth along the floor <= 1.0 x; energy saver <= 0.15 x; hidden
# <= 0.02 x and <= 1 wake-up/s beyond the rescue's 3 s check; asleep and frozen in an away
# nap the same beyond its 1 s tick; resident memory <= 50 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
display=${2:-:23}
settle=${SETTLE:-10}
away_settle=${AWAY_SETTLE:-30}
window=${WINDOW:-60}
bin=$build/bench/sprite
for program in sprite-reference cat-panel; do
  [[ -x $bin/$program ]] || { echo "no $bin/$program; build it first" >&2; exit 1; }
done
source "$here/lib/desktop.sh"
desktop_start "$display"
log=$(mktemp)

# run NAME PROGRAM ARGS...: prints "NAME cpu wakeups rss main_wakeups first_frame_s state_at_end".
# RUN_SETTLE overrides the settling time for one run.
run() {
  local name=$1; shift
  local settle=${RUN_SETTLE:-$settle}
  local total=$((settle + window + 2))
  "$@" --seconds "$total" 2>"$log" &
  local pid=$!
  sleep "$settle"
  local m0 m1 rss run switches
  m0=$(main_thread_switches "$pid")
  read -r run switches < <(run_during "$pid" "$window")
  m1=$(main_thread_switches "$pid"); rss=$(process_rss_mb "$pid")
  wait "$pid" || true
  local figures
  figures=$(awk -v r="$run" -v s="$switches" -v rss="$rss" -v a="$m0" -v b="$m1" -v w="$window" \
    'BEGIN { printf "%.4f %.2f %s %.2f", r, s / w, rss, (b - a) / w }')
  local first
  first=$(awk '/first frame drawn:/ { print $4 }' "$log" | head -1)
  local state
  state=$(sed -n 's/^frames painted: .*, \([a-z]*\))$/\1/p' "$log" | tail -1)
  echo "$name $figures ${first:--} ${state:--}"
}

results=$(
  run reference-30 "$bin/sprite-reference" --fps 30
  run idle "$bin/cat-panel"
  run walking "$bin/cat-panel" --walk
  run saver "$bin/cat-panel" --energy saver
  run hidden "$bin/cat-panel" --hidden
  RUN_SETTLE=$away_settle run away "$bin/cat-panel" --away
)
rm -f "$log"

echo "settle ${settle} s, window ${window} s"
echo "$results" | awk '
  BEGIN { printf "%-14s %9s %10s %8s %15s %14s %8s\n", "run", "cpu_s", "wakeups/s", "rss_mb", "main_wakeups/s", "first_frame_s", "at_end" }
  { cpu[$1] = $2; wake[$1] = $3; rss[$1] = $4; mainWake[$1] = $5; first[$1] = $6
    printf "%-14s %9.4f %10.2f %8.1f %15.2f %14s %8s\n", $1, $2, $3, $4, $5, $6, $7 }
  END {
    ref = cpu["reference-30"]
    printf "\nagainst reference-30 (target)\n"
    worstFirst = 0; for (r in first) if (r != "reference-30" && first[r] != "-" && first[r] + 0 > worstFirst) worstFirst = first[r] + 0
    printf "  start to first frame drawn, slowest run: %.3f s (<= 0.5)\n", worstFirst
    if (ref > 0) {
      printf "  idle-animating:                          %.3f (<= 0.35)\n", cpu["idle"] / ref
      printf "  walking:                                 %.3f (<= 1.0)\n", cpu["walking"] / ref
      printf "  energy saver:                            %.3f (<= 0.15)\n", cpu["saver"] / ref
      printf "  hidden:                                  %.4f (<= 0.02), main thread %.2f wake-ups/s (<= 1 + 0.33 rescue)\n", cpu["hidden"] / ref, mainWake["hidden"]
      printf "  away nap, frozen:                        %.4f (<= 0.02), main thread %.2f wake-ups/s (<= 1 + 1 tick + 0.33 rescue)\n", cpu["away"] / ref, mainWake["away"]
    }
    worst = 0; for (r in rss) if (r != "reference-30" && rss[r] > worst) worst = rss[r]
    printf "  largest panel resident memory:           %.1f MB (<= 50)\n", worst
  }'
