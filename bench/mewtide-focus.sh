#!/usr/bin/env bash
# What a running focus costs the real program while the cat is hidden: each run starts the built
# program on a private desktop (Xvfb, openbox, xcompmgr, a private session bus, fresh XDG
# folders), lets it settle, and measures CPU (the threads' run time, in nanoseconds) and
# wake-ups (all threads, and the main thread alone, where the timers run) over a window.
#   idle:    no focus, the cat hidden from launch ("perf.scenario" hidden);
#   running: a focus started and the cat hidden with `mewtide start-focus` and `mewtide hide-cat`
#            (what the cat's menu asks for), so the one-second focus tick runs with the cat hidden.
#   break:   the same with focus 5 and break 2 minutes, measured from just before the focus ends
#            until just after the break (BREAK_WINDOW=140 s): the break's one-shot timers (the
#            hold's fallback, the take-the-break check) and its announcements come on top;
#   late:    the same window of a 25-minute focus, which has no break in it: what the break run
#            costs without the break.
# The plainest Qt animation (sprite-reference at 30 fps) runs in the same invocation, so the CPU
# ratios hold on a loaded machine.
#
#   bench/mewtide-focus.sh BUILD_DIR [DISPLAY_NUMBER (:96)] [RUN...]
#   RUN: idle running break late (idle and running by default). SETTLE=35 WINDOW=30 by default:
#   past the launch's own mark at 30 s (the launch is noted as clean then, in a settings write).
#
# Targets: all <= 0.02 x the reference; idle <= 1 main-thread wake-up/s beyond the design's
# timers (presence every 2 s, the rescue every 3 s, the reminders), running at most 1 wake-up/s
# more than idle: the focus tick, with no question to the bus on it; the break the same.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
display=:${2:-96}
shift $(($# < 2 ? $# : 2))
chosen=("$@")
((${#chosen[@]})) || chosen=(idle running)
settle=${SETTLE:-35}
window=${WINDOW:-30}
break_window=${BREAK_WINDOW:-140}
# MEWTIDE names another program to measure, e.g. an installed one: PREFIX/bin/mewtide.
mewtide=${MEWTIDE:-$build/Sources/WhiskerlyApp/mewtide}
reference="$build/bench/sprite/sprite-reference"
for program in "$mewtide" "$reference"; do
  [[ -x $program ]] || { echo "no $program; build it first" >&2; exit 1; }
done
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
source "$here/lib/desktop.sh"
desktop_start "$display"

# The design's timers, in wake-ups per second: presence 2 s, rescue 3 s.
design_timers=0.83

# The focus is started and the cat hidden through the program's own commands (the same
# requests the cat's menu makes), not through the menu: a key path that counts Tabs breaks
# whenever the menu gains a row, and a menu left open would be measured with the focus. Each
# answer is checked, and so is the result: the cat's window gone and the focus running.
start_focus_and_hide() {
  local log=$1 reply
  [[ $(cat_frame) == none ]] && { echo "no cat on screen" >&2; return 1; }
  reply=$("$mewtide" start-focus 2>&1) || { echo "start-focus failed: $reply" >&2; return 1; }
  reply=$("$mewtide" hide-cat 2>&1) || { echo "hide-cat failed: $reply" >&2; return 1; }
  for _ in $(seq 30); do [[ $(cat_frame) == none ]] && break; sleep 0.1; done
  [[ $(cat_frame) == none ]] || { echo "the cat is still out" >&2; return 1; }
  grep -q 'StartFocus done' "$log" || { echo "the focus did not start" >&2; return 1; }
}

"$reference" --fps 30 --seconds $((10 + window + 2)) >/dev/null 2>&1 &
ref=$!
sleep 10
read -r ref_run ref_switches < <(run_during "$ref" "$window")
wait "$ref" || true
echo "reference-30: run time ${ref_run} s, $(awk -v s="$ref_switches" -v w="$window" 'BEGIN { printf "%.2f", s / w }') wake-ups/s"

# The settings of a first launch with focus 5 and break 2 minutes, for the break run.
short_focus_settings() {
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  desktop_settings
  "$mewtide" >"$DESKTOP_TMP/mewtide-first.out" 2>&1 &
  local first=$!
  for _ in $(seq 100); do grep -q "starting on" "$XDG_DATA_HOME/Whiskerly/mewtide.log" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  kill -TERM "$first"
  wait "$first" || true
  python3 - "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json" "$DESKTOP_TMP/short-focus.json" <<'PY'
import json, sys
stored = json.load(open(sys.argv[1]))
preferences = json.loads(stored["app.preferences.v1"]["$text"])
preferences["focus"]["focusMinutes"] = 5
preferences["focus"]["breakMinutes"] = 2
stored["app.preferences.v1"]["$text"] = json.dumps(preferences, separators=(",", ":"), sort_keys=True)
json.dump(stored, open(sys.argv[2], "w"), indent=4)
PY
}

idle_main=
run() {
  local name=$1 span=$window nudger=
  [[ $name == break ]] && short_focus_settings
  [[ $name == break || $name == late ]] && span=$break_window
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  desktop_settings
  [[ $name == idle ]] && desktop_settings hidden
  [[ $name == break ]] && cp "$DESKTOP_TMP/short-focus.json" "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
  "$mewtide" >"$DESKTOP_TMP/mewtide-$name.out" 2>&1 &
  local pid=$!
  local log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
  if [[ $name != idle ]]; then
    for _ in $(seq 100); do grep -q 'Cat visible' "$log" 2>/dev/null && break; sleep 0.1; done
    sleep 3
    start_focus_and_hide "$log"
    if [[ $name == break || $name == late ]]; then
      # A user at the desk: a small pointer move every 30 s keeps the input idle time below
      # the away threshold (5 minutes, as long as the focus), which would otherwise pause the
      # focus or change the program's away behaviour in the middle of the window.
      (while kill -0 "$pid" 2>/dev/null; do
         xdotool mousemove_relative -- 1 0 mousemove_relative -- -1 0
         sleep 30
       done) &
      nudger=$!
      # The focus started about 2.5 s ago; the window opens 10 s before it ends.
      sleep $((5 * 60 - 13))
    else
      sleep $((settle - 8))
    fi
  else
    sleep "$settle"
  fi
  local m0 m1 rss run switches
  m0=$(main_thread_switches "$pid")
  read -r run switches < <(run_during "$pid" "$span")
  m1=$(main_thread_switches "$pid"); rss=$(process_rss_mb "$pid")
  [[ -n $nudger ]] && { kill "$nudger" 2>/dev/null; wait "$nudger" 2>/dev/null || true; }
  kill -TERM "$pid"; wait "$pid" || true
  local stored=none
  [[ -s "$XDG_DATA_HOME/Whiskerly/focus-history.json" ]] &&
    stored=$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1]))["sessions"]; print(len(s), "session(s), completed:", [x["completed"] for x in s])' \
      "$XDG_DATA_HOME/Whiskerly/focus-history.json")
  local main
  main=$(awk -v a="$m0" -v b="$m1" -v w="$span" 'BEGIN { printf "%.2f", (b - a) / w }')
  [[ $name == idle ]] && idle_main=$main
  # The reference ran for `window` seconds: its run time is scaled to the run's span.
  awk -v n="$name" -v c="$run" -v r="$(awk -v r="$ref_run" -v s="$span" -v w="$window" 'BEGIN { printf "%.6f", r * s / w }')" \
      -v w="$(awk -v s="$switches" -v w="$span" 'BEGIN { printf "%.2f", s / w }')" \
      -v main="$main" -v design="$design_timers" -v idle="${idle_main:-}" -v rss="$rss" -v st="$stored" 'BEGIN {
    more = (idle == "") ? "" : sprintf("  (%+.2f than idle)", main - idle)
    printf "%-8s run time %7.4f s (%.4f x)  wake-ups/s %6.2f  main %5.2f (beyond the design timers %5.2f)%s  rss %5.1f MB  stored at quit: %s\n",
           n, c, (r > 0) ? c / r : 0, w, main, main - design, more, rss, st }'
}

echo "settle ${settle} s, window ${window} s"
for name in "${chosen[@]}"; do
  case $name in
    idle | running | break | late) run "$name" ;;
    *) echo "unknown run $name" >&2; exit 1 ;;
  esac
done
echo "targets: each <= 0.02 x; idle <= 1 wake-up/s beyond the design timers; running, break and late at most 1 wake-up/s more than idle"
