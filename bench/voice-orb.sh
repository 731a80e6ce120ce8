#!/usr/bin/env bash
# What the voice-commands tip's turning microphone costs, on a private desktop (Xvfb, openbox,
# xcompmgr, a private session bus, fresh XDG folders), against the plainest Qt animation
# (sprite-reference at 30 fps) measured in the same invocation:
#   shown:     the tip in its window, the orb turning;
#   dismissed: the same window with the tip hidden by its cross: the baseline;
#   minimised: the shown tip's window minimised; closed: that window closed (the program runs on);
#   window:    the voice-commands window shown, closed and shown again; the program logs
#              "Voice commands window shown in N ms (first|again)" from show() to the first paint.
# Each figure is the run time of all threads over WINDOW seconds and the main thread's wake-ups.
#
#   bench/voice-orb.sh [BUILD_DIR (build/rel)] [DISPLAY (:541)] [PROGRAM]
#   SETTLE=5 WINDOW=20 by default. PROGRAM is the tip's host, bench/intents/voice-pill by default.
#
# Targets: shown <= 0.25 x the reference more than dismissed; minimised and closed no more than
# dismissed (no orb timer: no extra main-thread wake-ups, within 0.02 x the reference); the
# window's first show <= 150 ms, again <= 80 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:541}
settle=${SETTLE:-5}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
pill=${3:-$build/bench/intents/voice-pill}
[[ -x $pill ]] || { echo "no $pill; build it first (Release)" >&2; exit 1; }
desktop_start "$display"

ref_run=$(reference_run "$window")

# measure [ARGS...] [-- ACTION]: starts the tip's program, settles, runs ACTION on its window,
# and prints "RUN_SECONDS WAKEUPS_PER_SECOND".
measure() {
  local args=() action="" pid wid before after run
  while (($#)); do
    if [[ $1 == -- ]]; then action=$2; break; fi
    args+=("$1"); shift
  done
  "$pill" "${args[@]}" >"$DESKTOP_TMP/pill.out" 2>&1 &
  pid=$!
  sleep "$settle"
  wid=$(xdotool search --pid "$pid" --name '^Voice pill$' 2>/dev/null | head -1 || true)
  case $action in
    minimise) xdotool windowminimize --sync "$wid" ;;
    close) xdotool windowclose "$wid" ;;
  esac
  [[ -n $action ]] && sleep 2
  before=$(main_thread_switches "$pid")
  read -r run _ < <(run_during "$pid" "$window")
  after=$(main_thread_switches "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v r="$run" -v s=$((after - before)) -v w="$window" 'BEGIN { printf "%s %.2f\n", r, s / w }'
}

read -r shown shown_wake < <(measure)
read -r dismissed dismissed_wake < <(measure --dismissed)
read -r minimised minimised_wake < <(measure -- minimise)
read -r closed closed_wake < <(measure -- close)

"$pill" --window >"$DESKTOP_TMP/window.out" 2>&1 &
pid=$!
for _ in $(seq 80); do grep -q '(again)' "$DESKTOP_TMP/window.out" && break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
first_ms=$(grep -o 'shown in [0-9.]* ms (first)' "$DESKTOP_TMP/window.out" | awk '{ print $3 }')
again_ms=$(grep -o 'shown in [0-9.]* ms (again)' "$DESKTOP_TMP/window.out" | awk '{ print $3 }')

awk -v ref="$ref_run" -v s="$shown" -v d="$dismissed" -v m="$minimised" -v c="$closed" \
    -v sw="$shown_wake" -v dw="$dismissed_wake" -v mw="$minimised_wake" -v cw="$closed_wake" \
    -v first="${first_ms:-none}" -v again="${again_ms:-none}" -v w="$window" 'BEGIN {
  printf "reference (sprite-reference, 30 fps): %.3f s over %d s\n", ref, w
  printf "%-10s %8s %9s %12s %14s\n", "", "run s", "x ref", "x ref more", "wake-ups/s"
  printf "%-10s %8.3f %9.3f %12s %14.2f\n", "dismissed", d, d / ref, "-", dw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "shown", s, s / ref, (s - d) / ref, sw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "minimised", m, m / ref, (m - d) / ref, mw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "closed", c, c / ref, (c - d) / ref, cw
  printf "window: first show %s ms (target <= 150), again %s ms (target <= 80)\n", first, again
  ok = (s - d) / ref <= 0.25 && (m - d) / ref <= 0.02 && (c - d) / ref <= 0.02
  ok = ok && mw <= dw + 1 && cw <= dw + 1 && first != "none" && first + 0 <= 150 && again != "none" && again + 0 <= 80
  printf "targets: %s\n", ok ? "met" : "NOT met"
}'
