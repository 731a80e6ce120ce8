#!/usr/bin/env bash
# The desktop cat of the real program on a private desktop (Xvfb 1920x1080, openbox, xcompmgr,
# dunst, a private session bus with the accessibility bus behind it, fresh XDG folders), scene
# by scene, with screenshots in OUT and the program's log lines that tell what happened:
#   poses       shots every 15 s for two minutes
#   fullscreen  another window made full screen with wmctrl, then back
#   saver       "perf.scenario" "saver"
#   caret       accessibility on: a text window's caret beside the cat, then typing into it
#   click       accessibility off: a click beside the cat, then typing
#   rest        the pointer resting on the cat; then a click on the cat before resting
#
#   bench/mewtide-desktop.sh BUILD_DIR [OUT (/tmp/mewtide-desktop)] [DISPLAY_NUMBER (:94)] [SCENE...]
# BUILD_DIR holds the program and Tests/text-probe; no SCENE runs them all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
out=${2:-/tmp/mewtide-desktop}
display=:${3:-94}
shift $(($# < 3 ? $# : 3))
scenes=("$@")
((${#scenes[@]})) || scenes=(poses fullscreen saver caret click rest)
mewtide="$build/Sources/WhiskerlyApp/mewtide"
probe="$build/Tests/text-probe"
for program in "$mewtide" "$probe"; do
  [[ -x $program ]] || { echo "no $program; build it first" >&2; exit 1; }
done
for tool in xdotool wmctrl import dunst dbus-send; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"
source "$here/lib/desktop.sh"
desktop_start "$display"
dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
DESKTOP_PIDS+=($!)

log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
program_pid=
probe_pid=

# start_program [SCENARIO]: a fresh program, its folders emptied; waits for the cat.
start_program() {
  stop_program
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  desktop_settings "${1:-}"
  "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
  program_pid=$!
  for _ in $(seq 50); do grep -q 'Cat visible' "$log" 2>/dev/null && break; sleep 0.1; done
  sleep 2
}

stop_program() {
  [[ -n $program_pid ]] || return 0
  kill -TERM "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

# start_probe X,Y: the text window there, focused; prints its first caret line.
start_probe() {
  stop_probe
  "$probe" --at "$1" >"$DESKTOP_TMP/probe.out" 2>&1 &
  probe_pid=$!
  for _ in $(seq 50); do grep -q '^ready' "$DESKTOP_TMP/probe.out" && break; sleep 0.1; done
  xdotool search --sync --name '^text-probe$' windowactivate --sync 2>/dev/null || true
  echo "  text window: $(grep '^caret' "$DESKTOP_TMP/probe.out" | tail -1)"
}

stop_probe() {
  [[ -n $probe_pid ]] || return 0
  cp "$DESKTOP_TMP/probe.out" "$out/text-probe-last.out"
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=
}

shot() {
  import -window root "$out/$1.png"
  echo "  shot $1: cat at $(cat_frame)"
}

# set_accessibility true|false: the accessibility bus's screen-reader switch.
set_accessibility() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled "variant:boolean:$1" >/dev/null
}

# log_since MARK PATTERN: the log lines after line MARK that match.
log_since() { tail -n +"$(($1 + 1))" "$log" | grep -E "$2" || true; }
log_mark() { wc -l <"$log"; }

scene_poses() {
  echo "poses: shots every 15 s for two minutes"
  start_program
  for i in $(seq 0 8); do
    shot "poses-$((i * 15))s"
    ((i < 8)) && sleep 15
  done
  grep -E 'Whiskerly.(walk|motion)' "$log" | tail -5 || true
}

scene_fullscreen() {
  echo "fullscreen: another window full screen, then back"
  start_program
  start_probe 600,300
  sleep 1
  local mark
  mark=$(log_mark)
  wmctrl -r :ACTIVE: -b add,fullscreen
  sleep 3
  shot fullscreen-on
  log_since "$mark" 'Whiskerly.display|hidden|Hiding'
  mark=$(log_mark)
  wmctrl -r :ACTIVE: -b remove,fullscreen
  sleep 3
  shot fullscreen-off
  log_since "$mark" 'Whiskerly.display|hidden|Showing'
  stop_probe
}

scene_saver() {
  echo "saver: perf.scenario saver"
  start_program saver
  sleep 3
  shot saver
  grep -E 'Energy:|frame rate|fps' "$log" || true
}

# type_beside NAME: types into the probe for eight seconds, each letter taken back again so
# that the caret stays where it started, beside the cat; shots show where the cat goes.
type_beside() {
  local name=$1
  shot "$name-before"
  local mark
  mark=$(log_mark)
  xdotool type --delay 100 "paw"
  local until=$((SECONDS + 8))
  local shown=
  while ((SECONDS < until)); do
    xdotool type --delay 100 "s"
    xdotool key --delay 100 BackSpace
    if [[ -z $shown ]] && ((SECONDS >= until - 5)); then shot "$name-typing"; shown=1; fi
  done
  sleep 3
  shot "$name-after"
  log_since "$mark" 'Whiskerly.outOfTheWay'
}

scene_caret() {
  echo "caret: accessibility on, a text window's caret beside the cat, typing"
  set_accessibility true
  start_program
  read -r cx cy cw ch <<<"$(cat_frame)"
  # The text window's left edge just right of the cat, its first line level with the cat's head.
  start_probe "$((cx + cw + 10)),$((cy - 20))"
  sleep 1
  type_beside caret
  echo "  text window at the end: $(grep '^caret' "$DESKTOP_TMP/probe.out" | tail -1)"
  stop_probe
  set_accessibility false
}

scene_click() {
  echo "click: accessibility off, a click beside the cat, then typing"
  set_accessibility false
  start_program
  read -r cx cy cw ch <<<"$(cat_frame)"
  start_probe "$((cx + cw + 10)),$((cy - 20))"
  sleep 1
  xdotool mousemove "$((cx + cw + 60))" "$((cy + 30))" click 1
  sleep 0.5
  type_beside click
  stop_probe
}

scene_rest() {
  echo "rest: the pointer resting on the cat, then clicked first"
  start_program
  xdotool mousemove 1500 200
  sleep 1
  read -r cx cy cw ch <<<"$(cat_frame)"
  shot rest-before
  local mark
  mark=$(log_mark)
  xdotool mousemove "$((cx + cw / 2))" "$((cy + ch * 2 / 3))"
  sleep 4
  shot rest-after
  log_since "$mark" 'Whiskerly.outOfTheWay'
  xdotool mousemove 1500 200
  sleep 3
  read -r cx cy cw ch <<<"$(cat_frame)"
  mark=$(log_mark)
  xdotool mousemove "$((cx + cw / 2))" "$((cy + ch * 2 / 3))" click 1
  sleep 4
  shot rest-clicked
  log_since "$mark" 'Whiskerly.outOfTheWay'
}

for scene in "${scenes[@]}"; do
  "scene_$scene"
done
stop_program
echo "log of the last run: $(wc -l <"$log") lines"
cp "$log" "$out/mewtide-last.log"
