#!/usr/bin/env bash
# SIGTERM to exit with Do Not Disturb during focus on: starts the built program on a private
# desktop (bench/lib/desktop.sh) with dunst on its session bus, the option stored on and a
# Focus command in the commands folder, starts a focus from the cat menu, pauses and resumes it
# from the menu's dial (a resume switches Do Not Disturb on), sends SIGTERM and times the exit.
# Two commands in turn: "bundled" (Resources/Shortcuts/Mewtide Focus, switching dunst) and
# "stubborn" (switches on at once, but its "end" ignores SIGTERM and never finishes). Targets:
# stubborn at most 3.5 s, bundled within 0.2 s of bench/mewtide-quit.sh's plain run.
# Usage: bench/mewtide-quit-dnd.sh BUILD_DIR [DISPLAY_NUMBER] [RUNS]
set -euo pipefail
build=${1:?build folder}
display=:${2:-97}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
mewtide="$build/Sources/WhiskerlyApp/mewtide"
[[ -x "$mewtide" ]] || { echo "no mewtide in $build; build the mewtide target" >&2; exit 1; }
command -v dunst >/dev/null || { echo "dunst is not installed" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
source "$here/lib/desktop.sh"
desktop_start "$display"
export XDG_CONFIG_HOME="$DESKTOP_TMP/config"
dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
DESKTOP_PIDS+=($!)
for _ in $(seq 50); do [[ $(dunstctl is-paused 2>/dev/null) == false ]] && break; sleep 0.1; done

now_ms() { date +%s%3N; }

# The settings of a first launch with the option turned on, copied in before each run.
"$mewtide" >"$DESKTOP_TMP/mewtide-first.out" 2>&1 &
first=$!
for _ in $(seq 100); do grep -q "starting on" "$XDG_DATA_HOME/Whiskerly/mewtide.log" 2>/dev/null && break; sleep 0.1; done
sleep 1
kill -TERM "$first"
wait "$first" || true
python3 - "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json" "$DESKTOP_TMP/settings.json" <<'PY'
import json, sys
stored = json.load(open(sys.argv[1]))
preferences = json.loads(stored["app.preferences.v1"]["$text"])
preferences["focus"]["doNotDisturb"] = True
stored["app.preferences.v1"]["$text"] = json.dumps(preferences, separators=(",", ":"), sort_keys=True)
json.dump(stored, open(sys.argv[2], "w"), indent=4)
PY

install_command() {
  local folder="$XDG_DATA_HOME/Whiskerly/Shortcuts"
  mkdir -p "$folder" && chmod 700 "$folder"
  if [[ $1 == bundled ]]; then
    install -m 700 "$here/../Resources/Shortcuts/Mewtide Focus" "$folder/Mewtide Focus"
  else
    printf '%s\n' '#!/bin/sh' 'read -r mode < "$2" || true' '[ "$mode" = end ] || exit 0' \
      "echo \$\$ > '$DESKTOP_TMP/stubborn.pid'" "trap '' TERM" 'while :; do sleep 1; done' >"$folder/Mewtide Focus"
    chmod 700 "$folder/Mewtide Focus"
  fi
}

# The program's viewable windows: the cat, and the cat menu while it is open.
viewable_windows() {
  local w
  for w in $(xwininfo -root -tree | awk '/\("mewtide" "Mewtide"\)/ { print $1 }'); do
    xwininfo -id "$w" 2>/dev/null | grep -q "IsViewable" && echo "$w"
  done
}
# "X Y WIDTH HEIGHT" on the screen.
frame_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
# A right click on the walking cat's body until its menu opens; prints the menu's window.
open_cat_menu() {
  local cat=$1 x y w h menu
  for _ in 1 2 3 4 5; do
    read -r x y w h < <(frame_of "$cat")
    xdotool mousemove $((x + w / 2)) $((y + h * 7 / 10)) click 3
    sleep 1
    menu=$(viewable_windows | grep -vx "$cat" | head -n1 || true)
    [[ -n $menu ]] && { echo "$menu"; return 0; }
    xdotool key Escape  # the window manager's own menu, when the click missed
    sleep 0.5
  done
  return 1
}
# The focus button sits at the menu's top right: 34 px from its right edge, 33 px down.
click_dial() {
  local x y w h
  read -r x y w h < <(frame_of "$1")
  xdotool mousemove $((x + w - 34)) $((y + 33)) click 1
  sleep 0.8
}

measure() {
  local mode=$1 run=$2 pid cat menu code elapsed
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly" "$XDG_RUNTIME_DIR/mewtide-focus-kept"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  cp "$DESKTOP_TMP/settings.json" "$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
  install_command "$mode"
  dunstctl set-paused false
  "$mewtide" >"$DESKTOP_TMP/mewtide-$mode-$run.out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "starting on" "$XDG_DATA_HOME/Whiskerly/mewtide.log" 2>/dev/null && break; sleep 0.1; done
  sleep 2
  cat=$(viewable_windows | head -n1)
  if ! menu=$(open_cat_menu "$cat"); then
    echo "run $run ($mode): the cat menu did not open" >&2
    kill -KILL "$pid"
    return 1
  fi
  click_dial "$menu"   # start
  click_dial "$menu"   # pause
  click_dial "$menu"   # resume: Do Not Disturb on
  local paused
  paused=$(dunstctl is-paused)
  local start
  start=$(now_ms)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  elapsed=$(($(now_ms) - start))
  # The stubborn command's group, killed with the program's controller; anything left is ended by its id.
  local left=none
  if [[ -s $DESKTOP_TMP/stubborn.pid ]]; then
    local group
    group=$(cat "$DESKTOP_TMP/stubborn.pid")
    rm -f "$DESKTOP_TMP/stubborn.pid"
    # Zombies waiting for their new parent to reap them count as gone.
    local alive
    alive=$(ps -eo pgid=,stat= | awk -v g="$group" '$1 == g && $2 !~ /^Z/' | wc -l)
    if ((alive > 0)); then
      left="$alive of group $group"
      kill -KILL -- "-$group" 2>/dev/null || true
    fi
  fi
  echo "run $run ($mode): SIGTERM to exit $elapsed ms, exit code $code, dunst paused before $paused, after $(dunstctl is-paused), commands left: $left"
  eval "slowest_$mode=\$(( elapsed > slowest_$mode ? elapsed : slowest_$mode ))"
}

slowest_bundled=0
slowest_stubborn=0
for run in $(seq "$runs"); do
  measure bundled "$run"
  measure stubborn "$run"
done
echo "slowest of $runs: bundled $slowest_bundled ms, stubborn $slowest_stubborn ms (target 3500 ms)"
