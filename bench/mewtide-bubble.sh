#!/usr/bin/env bash
# Cost of a speech bubble in the real program: on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus), the reference sprite at 30 fps first, then mewtide with a working day
# that ended a minute ago and one break taken, so the day's wrap-up floats at the cat for 30 s.
# Measures CPU and wake-ups while it floats, again once it has gone, and once more with the cat
# hidden and notifications off, so that the wrap-up waits.
# Usage: bench/mewtide-bubble.sh BUILD_DIR [DISPLAY_NUMBER] [SECONDS]
# The hidden cat is measured over HIDDEN_SECONDS (30 by default): its wake-ups come every few
# seconds, too few for a short window to tell apart.
set -euo pipefail
build=${1:?build folder}
display=:${2:-93}
seconds=${3:-6}
hidden_seconds=${HIDDEN_SECONDS:-30}
# The hidden cat's own timers, in main-thread wake-ups per second: presence 2 s, rescue 3 s.
design_timers=0.83
mewtide="$build/Sources/WhiskerlyApp/mewtide"
reference="$build/bench/sprite/sprite-reference"
[[ -x "$mewtide" && -x "$reference" ]] || { echo "build mewtide and sprite-reference first" >&2; exit 1; }
source "$(dirname "$0")/lib/desktop.sh"
desktop_start "$display"
xdotool mousemove 1500 300 2>/dev/null || true
# The user counts as present only with recent input.
(while true; do xdotool mousemove 1500 300 mousemove 1510 310 2>/dev/null || true; sleep 10; done) &
DESKTOP_PIDS+=($!)

"$reference" --fps 30 >/dev/null 2>&1 &
ref_pid=$!
DESKTOP_PIDS+=("$ref_pid")
read -r ref_cpu ref_wake _ < <(measure_run_window "$ref_pid" 2 "$seconds")
kill "$ref_pid"; wait "$ref_pid" 2>/dev/null || true

# settings ENDED_MINUTE NOTIFY SCENARIO: the stored state a run starts from.
settings() {
  local config="$XDG_CONFIG_HOME/Whiskerly" data="$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$config" "$data"
  python3 - "$config/Mewtide.json" "$data/history.json" "$1" "$2" "$3" <<'EOF'
import json, sys, time, uuid
domain, history, ended, notify, scenario = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5]
stored = json.load(open(domain)) if __import__("os").path.exists(domain) else {}
prefs = json.loads(stored["app.preferences.v1"]["$text"]) if "app.preferences.v1" in stored else None
if prefs is not None:
    for day in prefs["schedule"]["days"]:
        day["startMinute"], day["endMinute"], day["enabled"] = max(0, ended - 120), ended, True
    prefs["reminders"]["notificationsEnabled"] = notify
    prefs.pop("wrapUpLastShownDay", None)
    stored["app.preferences.v1"]["$text"] = json.dumps(prefs, separators=(",", ":"))
stored.pop("perf.scenario", None)
if scenario:
    stored["perf.scenario"] = scenario
json.dump(stored, open(domain, "w"))
since2001 = time.time() - 978307200 - 30 * 60
event = {"eventID": str(uuid.uuid4()).upper(), "occurrenceID": str(uuid.uuid4()).upper(), "kind": "stand",
         "timestampUTC": since2001, "action": "completed", "source": "menu"}
json.dump({"schemaVersion": 1, "events": [event]}, open(history, "w"))
EOF
}
ended=$(( $(date +%-H) * 60 + $(date +%-M) - 1 ))
(( ended > 120 )) || { echo "run this after 02:00 local time" >&2; exit 1; }

# A first start writes the defaults; it is quit at once.
"$mewtide" >/dev/null 2>&1 & pid=$!; sleep 3; kill "$pid"; wait "$pid" 2>/dev/null || true

settings "$ended" 0 ""
"$mewtide" >/dev/null 2>&1 & pid=$!
DESKTOP_PIDS+=("$pid")
# Where the program's windows are on screen: the targets are for a cat that stays put, so a
# window in which the cat walked (and its bubble with it) is marked.
window_places() { xwininfo -root -tree 2>/dev/null | awk '/\("mewtide" "Mewtide"\)/ { print $NF }' | sort | paste -sd' '; }
# Nanoseconds the look's decoding thread has run: a clip the cat plays for the first time
# inside a window is the cat's cost, not the bubble's, and is marked too.
decoding_ns() {
  local task
  for task in /proc/"$1"/task/*; do
    [[ $(cat "$task/comm" 2>/dev/null) == Whiskerly.textu* ]] && cut -d' ' -f1 "$task/schedstat" 2>/dev/null && return
  done
  echo 0
}
# marked_window PID SECONDS: "run_seconds wakeups_per_second rss_mb" over the window, then
# what marks it, if anything.
marked_window() {
  local places decoding figures note=""
  places=$(window_places)
  decoding=$(decoding_ns "$1")
  figures=$(measure_run_window "$1" 0 "$2")
  [[ $(window_places) == "$places" ]] || note+="  the cat moved in this window"
  (($(decoding_ns "$1") - decoding < 1000000)) || note+="  the cat decoded a clip in this window"
  echo "$figures$note"
}
# Launch, the stage's 3 s release and the bubble's grow-in.
sleep 6
read -r float_cpu float_wake rss float_note < <(marked_window "$pid" "$seconds")
sleep $((30 - seconds + 3))  # the wrap-up stays 30 s
read -r after_cpu after_wake _ after_note < <(marked_window "$pid" "$seconds")
kill "$pid"; wait "$pid" 2>/dev/null || true

settings "$ended" 0 hidden
"$mewtide" >/dev/null 2>&1 & pid=$!
DESKTOP_PIDS+=("$pid")
# Past launch: the stage's release, the look's decoding, the hand-back of start-up code, and
# the launch's own mark at 30 s (it is noted as clean then, in a settings write whose flushes to
# disk put the thread to sleep several times).
sleep 35
m0=$(main_thread_switches "$pid")
read -r hidden_cpu hidden_wake _ < <(measure_run_window "$pid" 0 "$hidden_seconds")
hidden_main=$(awk -v a="$m0" -v b="$(main_thread_switches "$pid")" -v w="$hidden_seconds" 'BEGIN { printf "%.2f", (b - a) / w }')
kill "$pid"; wait "$pid" 2>/dev/null || true

awk -v r="$ref_cpu" -v rw="$ref_wake" -v f="$float_cpu" -v fw="$float_wake" -v a="$after_cpu" -v aw="$after_wake" \
    -v h="$hidden_cpu" -v hw="$hidden_wake" -v hm="$hidden_main" -v hs="$hidden_seconds" -v design="$design_timers" \
    -v s="$seconds" -v rss="$rss" -v fnote="${float_note:+  $float_note}" -v anote="${after_note:+  $after_note}" 'BEGIN {
  printf "%-28s %8s %8s %10s\n", "run", "run s", "x ref", "wakeups/s"
  printf "%-28s %8.4f %8s %10.1f\n", "reference 30 fps", r, "1.00", rw
  printf "%-28s %8.4f %8.2f %10.1f   (target <= 1.0x)%s\n", "cat with a floating wrap-up", f, f / r, fw, fnote
  printf "%-28s %8.4f %8.2f %10.1f   (target < 0.35x)%s\n", "cat after it closed", a, a / r, aw, anote
  printf "%-28s %8.4f %8.3f %10.2f   (target <= 0.02x; over %d s: main thread %.2f, beyond the design timers %.2f)\n",
         "hidden, wrap-up waiting", h * s / hs, h / hs * s / r, hw, hs, hm, hm - design
  printf "over %d s windows (the hidden run time scaled to one); RSS with the bubble %s MB\n", s, rss
}'
