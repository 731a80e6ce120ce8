#!/usr/bin/env bash
# A whole-system run as a new user would make it, from the installed program: the build is
# installed into a temporary prefix and started there on a private desktop (Xvfb, openbox,
# xcompmgr, trayer, dunst, a private session bus, fresh XDG folders) and driven with xdotool:
#   1. the welcome to "Let's go!", a name typed, stand every 10 min and every day chosen;
#   2. the paw's panel from the tray;
#   3. the main window's nine pages, by the sidebar's arrow keys;
#   4. a problem report from the Settings page's Help section, saved and read through;
#   5. a 5-minute focus with Do Not Disturb (set on the Focus page): `dunstctl is-paused` is
#      true during the focus and false at its break;
#   6. the stand reminder, 10 minutes after the welcome, answered "Doing it" from its bubble.
# A screenshot is taken at each step into OUT_DIR (numbered, in step order); look at them.
# About 12 minutes: the reminder's shortest interval is 10 minutes. Not for CI.
#
#   packaging/system-run.sh [BUILD_DIR (build/rel)] [OUT_DIR (a new temporary folder)] [DISPLAY_NUMBER (680)]
#
# The clicks are at places in the windows' own coordinates, measured on a 1920 x 1080 screen
# with the default theme; a changed layout moves them. Every step checks what it can see
# (windows, settings, the report, dunst's state, the history) and the run stops at the first
# step that fails.
set -euo pipefail
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$source_tree/build/rel}" && pwd)
out=${2:-$(mktemp -d /tmp/mewtide-system-run.XXXXXX)}
display=:${3:-680}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in xdotool xprop xwininfo import trayer dunst dunstctl; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 2; }
done

# A prefix with a space, as a user's own folder may have.
source "$source_tree/packaging/lib.sh"
prefix=$(mktemp -d "/tmp/mewtide prefix.XXXXXX")
install_prefix "$build" "$prefix"
export DESKTOP_SIZE=1920x1080
new_user_desktop "$display" "$prefix"
sleep 1
settings=$XDG_CONFIG_HOME/Whiskerly/Mewtide.json
log=$XDG_DATA_HOME/Whiskerly/mewtide.log

step=0
shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window root "$file"
  echo "shot $file"
}
fail() { echo "system-run: $*" >&2; shot failed >&2; exit 1; }
say() { echo "-- $*"; }
# A click at X, Y inside the window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "${4:-1}"; }
# The program's visible windows as "ID X Y W H", X and Y on the root window.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 } END { print id, x, y, w, h }'
  done
}
# Opens the value menu at X, Y of window W and takes its first choice: the menu is a new,
# narrow, tall window; its first row lies 11 pixels below its top.
first_choice() {
  local before popup
  before=$(windows | awk '{ print $1 }')
  click "$1" "$2" "$3"
  popup=$(windows | awk -v before=" $(echo $before) " 'index(before, " " $1 " ") == 0 && $4 < 200 && $5 > 100 { print $2, $3; exit }')
  [[ -n $popup ]] || fail "no menu opened at $2,$3"
  read -r px py <<<"$popup"
  xdotool mousemove $((px + 40)) $((py + 11)) click 1
  sleep 1
}
# The window whose WM_NAME is NAME.
named_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [[ $(xprop -id "$id" WM_NAME 2>/dev/null) == *"= \"$1\"" ]] && { echo "$id"; return 0; }
  done
  return 1
}
wait_named() {  # NAME SECONDS
  for _ in $(seq $(($2 * 10))); do named_window "$1" && return 0; sleep 0.1; done
  return 1
}
setting() { python3 -c 'import json, sys
record = json.loads(json.load(open(sys.argv[1]))["app.preferences.v1"]["$text"])
for key in sys.argv[2].split("."): record = record[key]
print(json.dumps(record))' "$settings" "$1"; }

# --- 1. The welcome ---
"$program" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
DESKTOP_PIDS+=("$pid")
wait_window "$pid" qa.cat 15 >/dev/null || fail "the cat never showed"
welcome=$(wait_window "$pid" qa.welcome 10) || fail "no welcome on a first start"
sleep 2
say "welcome: Meet your new buddy"
shot welcome-buddy
xdotool windowactivate --sync "$welcome"
xdotool key Return
sleep 1.5
click "$welcome" 191 166 0.5   # the name field
xdotool type --delay 60 Miso
sleep 0.5
say "welcome: Pick your buddy, named Miso"
shot welcome-name
xdotool key Return
sleep 1.5
first_choice "$welcome" 446 251   # Stand: "Every 60 min", its first choice is 10 min
click "$welcome" 245 371          # Work: "Every day"
say "welcome: Gentle reminders, stand every 10 min, every day"
shot welcome-reminders
xdotool key Return
sleep 1.5
say "welcome: the Dock"
shot welcome-dock
xdotool key Return
sleep 1.5
say "welcome: You're all set!"
shot welcome-done
xdotool key Return   # Let's go!
sleep 2
welcomed=$(date +%s)
find_window "$pid" qa.welcome >/dev/null && fail "the welcome stayed open after Let's go!"
[[ $(setting welcomeCompleted) == true ]] || fail "the welcome is not recorded as finished"
[[ $(setting reminders.stand.intervalMinutes) == 10 ]] || fail "stand is not every 10 min"
[[ $(setting catName) == '"Miso"' ]] || fail "the name is $(setting catName), not Miso"
say "welcome finished: $(setting reminders.stand) and the name $(setting catName)"
shot after-welcome
# A person at the desk: the pointer moves a pixel every 20 s. Five minutes without input are
# "away" (the Schedule page's default), which holds the reminders and restarts their wait.
( while :; do xdotool mousemove_relative -- 1 0; sleep 10; xdotool mousemove_relative -- -1 0; sleep 10; done ) \
  >/dev/null 2>&1 &
DESKTOP_PIDS+=($!)

# --- 2. The paw's panel ---
for _ in $(seq 50); do place=$(icon_place); [[ -n $place ]] && break; sleep 0.2; done
[[ -n ${place:-} ]] || fail "the paw never docked in the tray"
read -r ix iy iw ih <<<"$place"
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
sleep 2
panel=$(windows | awk '$4 >= 300 && $5 >= 300 { print $1; exit }')
[[ -n $panel ]] || fail "the paw's panel did not open"
say "the paw's panel"
shot paw-panel
xdotool key Escape
sleep 1

# --- 3. The main window's nine pages by keys ---
"$program" >>"$DESKTOP_TMP/second.out" 2>&1 || fail "the second start failed"
main=$(wait_window "$pid" main 10) || fail "the main window never showed"
sleep 2
xdotool windowactivate --sync "$main"
click "$main" 73 145   # the sidebar's Home row takes the keys
pages=(home my-cat focus reminders schedule desktop activity settings about)
for i in "${!pages[@]}"; do
  ((i > 0)) && { xdotool key Down; sleep 2; }
  say "page ${pages[$i]}"
  shot "page-${pages[$i]}"
done
grep -q "Page about shown" "$log" || fail "the About page was not reached by keys"

# --- 4. A problem report, saved and read through ---
xdotool key Up   # Settings
sleep 1.5
click "$main" 983 324 1.5   # Help: Report a Problem, "Report…"
sheet=$(wait_named "Report a Problem" 5) || fail "the report sheet did not open"
words="The cat napped through my stand reminder."
xdotool type --delay 30 "$words"
say "the report sheet"
shot report-sheet
click "$sheet" 111 262 2   # "Save Report Instead…"
wait_named "Save Diagnostics Report" 5 >/dev/null || fail "no save dialog"
report=$DESKTOP_TMP/problem-report.txt
xdotool key ctrl+a
xdotool type --delay 20 "$report"
say "the save dialog"
shot report-save
xdotool key Return
for _ in $(seq 50); do [[ -s $report ]] && break; sleep 0.2; done
[[ -s $report ]] || fail "the report was not saved"
sleep 1
shot report-saved
say "the report, $(wc -l <"$report") lines:"
sed -n '1,/^== Log ==/p' "$report" | grep -v '^ ' | grep -v '^[]{}]' | sed 's/^/   | /'
for section in "== App ==" "== Settings ==" "== Displays ==" "== Cat ==" "== Reminders ==" "== Log =="; do
  grep -qxF "$section" "$report" || fail "the report has no \"$section\""
done
grep -q '"catName": "(set)"' "$report" || fail "the report does not mask the cat's name"
grep -q "Miso" "$report" && fail "the cat's name is in the report"
grep -qF "$HOME" "$report" && fail "the report names the home folder"
grep -q "^stand: on, every 10 min$" "$report" || fail "the report lacks the stand reminder"

# --- 5. A focus with Do Not Disturb ---
xdotool windowactivate --sync "$main"
click "$main" 73 145
xdotool key Down Down   # Focus
sleep 2
first_choice "$main" 595 563   # Focus duration: 5 min
first_choice "$main" 595 601   # Break: 1 min
click "$main" 1040 508         # Turn on Do Not Disturb during focus
click "$main" 824 575 2        # Set up Do Not Disturb…
[[ $(setting focus.doNotDisturb) == true ]] || fail "Do Not Disturb during focus is off"
[[ $(setting focus.focusMinutes) == 5 && $(setting focus.breakMinutes) == 1 ]] || fail "the focus is not 5 + 1 min"
[[ -x "$XDG_DATA_HOME/Whiskerly/Shortcuts/Mewtide Focus" ]] || fail "the Focus command was not set up"
say "the Focus page: 5 min, break 1 min, Do Not Disturb on"
shot focus-settings
[[ $(dunstctl is-paused) == false ]] || fail "dunst was paused before the focus"
click "$main" 660 330 3        # Start focus
paused=$(dunstctl is-paused)
say "focus started: dunstctl is-paused = $paused"
shot focus-running
[[ $paused == true ]] || fail "Do Not Disturb did not go on with the focus"
started=$(date +%s)
sleep $((5 * 60 - 30))
[[ $(dunstctl is-paused) == true ]] || fail "Do Not Disturb went off before the focus ended"
for _ in $(seq 90); do [[ $(dunstctl is-paused) == false ]] && break; sleep 1; done
paused=$(dunstctl is-paused)
say "at the break ($(($(date +%s) - started)) s after the start): dunstctl is-paused = $paused"
shot focus-break
[[ $paused == false ]] || fail "Do Not Disturb stayed on at the break"

# --- 6. The stand reminder, answered from its bubble ---
# Due 10 minutes after the welcome set it; the focus only held it.
history=$XDG_DATA_HOME/Whiskerly/history.json
answered() { python3 -c 'import json, sys
events = json.load(open(sys.argv[1]))["events"]
sys.exit(0 if any(e["kind"] == "stand" and e["action"] == sys.argv[2] for e in events) else 1)' "$history" "$1" 2>/dev/null; }
due=$((welcomed + 600))
say "waiting $((due - $(date +%s))) s for the stand reminder"
# The break's own bubble is a bubble too: the history tells when the reminder's is out.
while (($(date +%s) < due + 90)); do
  answered presented && break
  sleep 1
done
answered presented || fail "the stand reminder was not presented within 90 s of its time"
wait_window "$pid" qa.bubble 5 >/dev/null || fail "the stand reminder has no bubble"
sleep 1
# The bubble's place on the root window, read again before each click: the window a bubble
# shows in can be replaced while it settles beside the cat.
bubble_place() {
  local id
  id=$(find_window "$pid" qa.bubble) || return 1
  windows | awk -v id="$id" '$1 == id { print $2, $3, $4, $5 }'
}
place=$(bubble_place) || fail "the stand reminder's bubble went away"
say "the stand reminder's bubble at $place (x y w h)"
shot reminder-bubble
# "Doing it" closes the row of links below the line, right of the middle; a line that wraps
# moves the row one line down.
for dy in 100 122; do
  place=$(bubble_place) || break
  read -r bx by bw _ <<<"$place"
  xdotool mousemove $((bx + bw / 2 + 65)) $((by + dy)) click 1
  sleep 2
  answered completed && break
done
# The history is written a moment after the answer: give it a few seconds.
for _ in $(seq 20); do answered completed && break; sleep 0.5; done
answered completed || fail "the stand reminder was not answered from its bubble"
say "answered: the history holds the stand reminder presented and completed"
shot reminder-done
sleep 2
shot end
echo "system-run: passed; the shots are in $out"
