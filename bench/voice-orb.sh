#!/usr/bin/env bash
# What the voice-commands tip's turning microphone costs, on a private desktop (Xvfb, openbox,
# xcompmgr, a private session bus, fresh XDG folders), against the plainest Qt animation
# (sprite-reference at 30 fps) measured in the same invocation:
#   shown:     the tip in its window, the orb turning;
#   dismissed: the same window with the tip hidden by its cross: the baseline;
#   minimised: the shown tip's window minimised; closed: that window closed (the program runs on);
#   window:    the voice-commands window shown, closed and shown again; the program logs
#              "Voice commands window shown in N ms (first|again)" from show() to the first paint;
#   home:      the real program's main window on Home with the tip, against the same with the
#              tip dismissed, then that window minimised and closed (Ctrl+W); the desktop cat is
#              hidden (perf.scenario "hidden") so that its walks do not blur the figures.
# Each figure is the run time of all threads over WINDOW seconds and the main thread's wake-ups.
#
#   bench/voice-orb.sh [BUILD_DIR (build/rel)] [DISPLAY (:541)] [PROGRAM]
#   SETTLE=5 APP_SETTLE=35 WINDOW=20 by default. PROGRAM is the tip's host, bench/intents/voice-pill
#   by default.
#
# Targets: shown <= 0.25 x the reference more than dismissed; minimised and closed no more than
# dismissed (no orb timer: no extra main-thread wake-ups, within 0.02 x the reference); the
# window's first show <= 150 ms, again <= 80 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:541}
settle=${SETTLE:-5}
app_settle=${APP_SETTLE:-35}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool wmctrl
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
    close) wmctrl -i -c "$wid" ;;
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

# app_measure DISMISSED [ACTION]: the real program on fresh settings, its window opened on Home by a
# second start; prints "RUN_SECONDS WAKEUPS_PER_SECOND" over the window after ACTION.
app_measure() {
  local dismissed=$1 action=${2:-} pid wid before after run log
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  # The glow is taken as played in both, so only the orb differs.
  desktop_settings hidden "\"siriTip.pulsed\": true, \"siriTip.dismissed\": $dismissed"
  log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
  "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
  pid=$!
  sleep "$app_settle"
  "$mewtide" >/dev/null 2>&1 || true
  for _ in $(seq 50); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
  sleep 3
  wid=$(xdotool search --name '^Mewtide$' | tail -1)
  case $action in
    minimise) xdotool windowminimize --sync "$wid" ;;
    close) xdotool windowactivate --sync "$wid" key ctrl+w ;;
  esac
  sleep 2
  before=$(main_thread_switches "$pid")
  read -r run _ < <(run_during "$pid" "$window")
  after=$(main_thread_switches "$pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do [[ -e /proc/$pid ]] || break; sleep 0.1; done
  wait "$pid" 2>/dev/null || true
  awk -v r="$run" -v s=$((after - before)) -v w="$window" 'BEGIN { printf "%s %.2f\n", r, s / w }'
}

read -r home home_wake < <(app_measure false)
read -r home_dismissed home_dismissed_wake < <(app_measure true)
read -r home_min home_min_wake < <(app_measure false minimise)
read -r home_closed home_closed_wake < <(app_measure false close)

awk -v ref="$ref_run" -v s="$shown" -v d="$dismissed" -v m="$minimised" -v c="$closed" \
    -v sw="$shown_wake" -v dw="$dismissed_wake" -v mw="$minimised_wake" -v cw="$closed_wake" \
    -v first="${first_ms:-none}" -v again="${again_ms:-none}" -v w="$window" \
    -v h="$home" -v hd="$home_dismissed" -v hm="$home_min" -v hc="$home_closed" \
    -v hw="$home_wake" -v hdw="$home_dismissed_wake" -v hmw="$home_min_wake" -v hcw="$home_closed_wake" 'BEGIN {
  printf "reference (sprite-reference, 30 fps): %.3f s over %d s\n", ref, w
  printf "%-10s %8s %9s %12s %14s\n", "", "run s", "x ref", "x ref more", "wake-ups/s"
  printf "%-10s %8.3f %9.3f %12s %14.2f\n", "dismissed", d, d / ref, "-", dw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "shown", s, s / ref, (s - d) / ref, sw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "minimised", m, m / ref, (m - d) / ref, mw
  printf "%-10s %8.3f %9.3f %12.3f %14.2f\n", "closed", c, c / ref, (c - d) / ref, cw
  printf "window: first show %s ms (target <= 150), again %s ms (target <= 80)\n", first, again
  printf "%-18s %8.3f %9.3f %12s %14.2f\n", "home, dismissed", hd, hd / ref, "-", hdw
  printf "%-18s %8.3f %9.3f %12.3f %14.2f\n", "home, tip", h, h / ref, (h - hd) / ref, hw
  printf "%-18s %8.3f %9.3f %12.3f %14.2f\n", "home, minimised", hm, hm / ref, (hm - hd) / ref, hmw
  printf "%-18s %8.3f %9.3f %12.3f %14.2f\n", "home, closed", hc, hc / ref, (hc - hd) / ref, hcw
  ok = (s - d) / ref <= 0.25 && (m - d) / ref <= 0.02 && (c - d) / ref <= 0.02
  ok = ok && mw <= dw + 1 && cw <= dw + 1 && first != "none" && first + 0 <= 150 && again != "none" && again + 0 <= 80
  ok = ok && (h - hd) / ref <= 0.25 && hmw <= hdw + 1 && hcw <= hdw + 1
  printf "targets: %s\n", ok ? "met" : "NOT met"
}'
