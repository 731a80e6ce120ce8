#!/usr/bin/env bash
# What the desktop cat costs in the real program under each performance scenario: each run
# starts the built program on a private desktop (Xvfb, openbox, xcompmgr, a private session
# bus, fresh XDG folders) with the user default "perf.scenario" set, lets it settle, and
# measures CPU (the threads' run time, in nanoseconds) and wake-ups (all threads, and the main
# thread alone, where the timers run) over a window; "away" and "hidden" are measured a second
# time while xdotool moves the pointer and types the whole window long (after one short burst
# of input before the window). The plainest Qt animation (sprite-reference at 30 fps) runs in
# the same invocation, so the CPU ratios hold on a loaded machine.
#
#   bench/mewtide-energy.sh BUILD_DIR [DISPLAY_NUMBER (:95)] [SCENARIO...]
#   SCENARIO: living saver away away+input hidden hidden+input (all by default).
#   SETTLE=10 WINDOW=30 by default; "away" settles AWAY_SETTLE=35 s: past its 10 s freeze, and past
#   the launch's own mark at 30 s (the launch is noted as clean then, in a settings write).
#
# Targets: the living cat <= 0.35 x the reference; "saver" <= 0.15 x; "away" and "hidden"
# <= 0.02 x and <= 1 main-thread wake-up/s beyond the design's timers: presence every 2 s,
# the rescue every 3 s, the frozen cat's 1 s tick ("away" only), the reminders.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
display=:${2:-95}
shift $(($# < 2 ? $# : 2))
chosen=("$@")
((${#chosen[@]})) || chosen=(living saver away away+input hidden hidden+input)
settle=${SETTLE:-10}
away_settle=${AWAY_SETTLE:-35}
window=${WINDOW:-30}
mewtide="$build/Sources/WhiskerlyApp/mewtide"
reference="$build/bench/sprite/sprite-reference"
for program in "$mewtide" "$reference"; do
  [[ -x $program ]] || { echo "no $program; build it first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
source "$here/lib/desktop.sh"
desktop_start "$display"

# The design's timers, in wake-ups per second: presence 2 s, rescue 3 s; the frozen tick 1 s.
design_timers=0.83
frozen_tick=1

# Pointer moves and key presses for SECONDS, in the screen's upper half, away from the cat.
busy_user() {
  local until=$((SECONDS + $1))
  while ((SECONDS < until)); do
    xdotool mousemove $((200 + RANDOM % 1200)) $((100 + RANDOM % 300)) type --delay 40 "quiet typing" 2>/dev/null || true
    sleep 0.1
  done
}

"$reference" --fps 30 --seconds $((settle + window + 2)) >/dev/null 2>&1 &
ref=$!
sleep "$settle"
ref_cpu0=$(process_cpu_seconds "$ref")
read -r ref_run ref_switches < <(run_during "$ref" "$window")
ref_cpu=$(awk -v a="$ref_cpu0" -v b="$(process_cpu_seconds "$ref")" 'BEGIN { printf "%.3f", b - a }')
ref_wake=$(awk -v s="$ref_switches" -v w="$window" 'BEGIN { printf "%.2f", s / w }')
ref_rss=$(process_rss_mb "$ref")
wait "$ref" || true
echo "reference-30: cpu ${ref_cpu} s (run time ${ref_run} s), ${ref_wake} wake-ups/s, rss ${ref_rss} MB"

# scenario NAME VALUE [busy]: VALUE "" leaves the default unset.
scenario() {
  local name=$1 value=$2 busy=${3:-}
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  desktop_settings "$value"
  "$mewtide" >"$DESKTOP_TMP/mewtide-$name.out" 2>&1 &
  local pid=$!
  local wait_for=$settle
  [[ $value == away ]] && wait_for=$away_settle
  if [[ -n $busy ]]; then
    # The first synthetic input pages in the code that handles its events (launch hands idle
    # code pages back): once per run, so it comes before the window, which measures the cost
    # of moving and typing itself.
    sleep $((wait_for - 5))
    xdotool mousemove 300 200 type --delay 40 "warm" 2>/dev/null || true
    sleep 5
  else
    sleep "$wait_for"
  fi
  local busy_pid=
  [[ -n $busy ]] && { busy_user "$window" & busy_pid=$!; }
  local m0 m1 c0 cpu rss run switches
  m0=$(main_thread_switches "$pid"); c0=$(process_cpu_seconds "$pid")
  read -r run switches < <(run_during "$pid" "$window")
  m1=$(main_thread_switches "$pid"); rss=$(process_rss_mb "$pid")
  cpu=$(awk -v a="$c0" -v b="$(process_cpu_seconds "$pid")" 'BEGIN { printf "%.3f", b - a }')
  [[ -n $busy_pid ]] && wait "$busy_pid"
  local log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
  local visible energy frozen
  visible=$(sed -n 's/.*Cat visible \([0-9]*\) ms after launch.*/\1/p' "$log" | head -1)
  energy=$(grep -o 'Energy: .*' "$log" | tail -1 || true)
  frozen=$(grep -c 'Cat frozen' "$log" || true)
  kill -TERM "$pid"; wait "$pid" || true
  awk -v n="$name" -v c="$run" -v ticks="$cpu" -v r="$ref_run" -v w="$(awk -v s="$switches" -v w="$window" 'BEGIN { printf "%.2f", s / w }')" -v m0="$m0" -v m1="$m1" -v win="$window" \
      -v rss="$rss" -v vis="${visible:-never}" -v e="${energy:-no energy line}" -v f="$frozen" \
      -v design="$design_timers" -v tick="$([[ $value == away ]] && echo "$frozen_tick" || echo 0)" 'BEGIN {
    main = (m1 - m0) / win
    printf "%-12s run time %7.4f s (%.4f x; ticks %.2f s)  wake-ups/s %6.2f  main %5.2f (beyond the design timers %5.2f)  rss %5.1f MB  visible %s ms  frozen lines %s  %s\n",
           n, c, (r > 0) ? c / r : 0, ticks, w, main, main - design - tick, rss, vis, f, e }'
}

echo "settle ${settle} s (away ${away_settle} s), window ${window} s"
for name in "${chosen[@]}"; do
  case $name in
    living) scenario living "" ;;
    saver | away | hidden) scenario "$name" "$name" ;;
    away+input | hidden+input) scenario "$name" "${name%+input}" busy ;;
    *) echo "unknown scenario $name" >&2; exit 1 ;;
  esac
done
echo "targets: living <= 0.35 x, saver <= 0.15 x, away and hidden <= 0.02 x and <= 1 wake-up/s beyond the design timers"
