#!/usr/bin/env bash
# What the main window costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), with the plainest Qt animation (sprite-reference at
# 30 fps) measured in the same invocation so that the CPU ratios hold on a loaded machine:
#   closed:  the program with its cat out, and a second launch with the cat hidden;
#   open:    in the hidden-cat launch (so that the cat's walks do not blur the window's own cost),
#            a second `mewtide` opens the window on home; measured active, then behind an xterm
#            that has the focus;
#   pages:   Down pressed through the nine pages; each logs "Page P shown in N ms";
#   reminders: back up to Reminders (shown a second time), 60 s there once the cat has peeked,
#            then up to home and 60 s there: CPU and main-thread wake-ups of each;
#   again:   Ctrl+W closes it, 30 s later the memory is read, a third `mewtide` opens it again.
# The program logs "Main window shown in N ms" from show() to the first paint.
#
#   bench/main-window.sh [BUILD_DIR (build/rel)] [DISPLAY (:471)]
#   SETTLE=35 WINDOW=20 by default: past the launch's own mark at 30 s.
#   OPEN_ONLY=1: only the open window's cost, active and behind (for A/B runs of it).
#   TIP=dismissed: the launches with the cat hidden start with the voice-commands tip hidden,
#   whose turning microphone otherwise runs on home (bench/voice-orb.sh measures it).
#
# Targets: first show <= 300 ms, again <= 80 ms, page switch <= 50 ms (Reminders first and
# again); 60 s on Reminders <= 0.05 x the reference, its main thread woken at most once a
# minute more than on home after leaving it (its minute timer and peek end with the page); open resident memory
# <= 90 MB and, 30 s after closing, within 10 MB of before opening; open on an idle page, active
# or not, <= 0.05 x the reference; closed, bench/cat-panel.sh's idle (<= 0.35 x) and hidden
# (<= 0.02 x) targets; no dashboard timer while nothing holds it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:471}
settle=${SETTLE:-35}
window=${WINDOW:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool xterm
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

ref_run=$(reference_run "$window")

# fresh [SCENARIO]: a new program on fresh settings; prints its pid.
fresh() {
  rm -rf "$XDG_CONFIG_HOME/Whiskerly" "$XDG_DATA_HOME/Whiskerly"
  mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
  local tip=""
  [[ ${TIP:-shown} == dismissed ]] && tip='"siriTip.dismissed": true'
  desktop_settings "${1:-}" "$tip"
  "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
  echo $!
}
# Started in a subshell, so not ours to wait for: watched until it is gone (the cat's exit
# takes up to 1.5 s, and a start before that would only ask this one to reopen).
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do [[ -e /proc/$1 ]] || return 0; sleep 0.1; done
}
run_of() { run_during "$1" "$window" | cut -d' ' -f1; }
shown_ms() { grep -o 'Main window shown in [0-9]* ms' "$log" | sed -n "${1}p" | awk '{ print $5 }'; }

closed_run=0
if [[ -z ${OPEN_ONLY:-} ]]; then
  pid=$(fresh)
  sleep "$settle"
  closed_run=$(run_of "$pid")
  stop "$pid"
fi

# The window's own cost: the desktop cat stays hidden, so its walks do not blur the figures.
pid=$(fresh hidden)
sleep "$settle"
hidden_run=$(run_of "$pid")
before_rss=$(process_rss_mb "$pid")
read -r before_anon before_file < <(process_rss_split_mb "$pid")

"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do [[ -n $(shown_ms 1) ]] && break; sleep 0.1; done
sleep 5
open_rss=$(process_rss_mb "$pid")
active_main0=$(main_thread_switches "$pid")
read -r active_run active_switches < <(run_during "$pid" "$window")
active_main=$(( $(main_thread_switches "$pid") - active_main0 ))
xterm -geometry 80x20+1200+50 &
other=$!
sleep 2
xdotool windowactivate --sync "$(xdotool search --pid "$other" | tail -1)" 2>/dev/null || true
sleep 1
behind_run=$(run_of "$pid")
kill "$other" 2>/dev/null || true
if [[ -n ${OPEN_ONLY:-} ]]; then
  stop "$pid"
  awk -v ref="$ref_run" -v act="$active_run" -v beh="$behind_run" -v w="$window" -v sw="$active_switches" \
      -v mn="$active_main" 'BEGIN {
    printf "reference-30: run time %s s over %s s\n", ref, w
    printf "open on home, active:   %.4f x the reference (<= 0.05)\n", act / ref
    printf "  wake-ups:             %.2f a second, %.2f of them the main thread\n", sw / w, mn / w
    printf "open, behind a window:  %.4f x the reference (<= 0.05)\n", beh / ref
  }'
  exit 0
fi
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.7; done
sleep 1
# Up from About to Reminders, then up to home; 60 s on each.
for _ in 1 2 3 4 5; do xdotool key Up; sleep 0.7; done
sleep 2
page_window=60
main0=$(main_thread_switches "$pid")
read -r reminders_run _ < <(run_during "$pid" "$page_window")
reminders_main=$(( $(main_thread_switches "$pid") - main0 ))
for _ in 1 2 3; do xdotool key Up; sleep 0.7; done
sleep 2
main0=$(main_thread_switches "$pid")
read -r home_run _ < <(run_during "$pid" "$page_window")
home_main=$(( $(main_thread_switches "$pid") - main0 ))
xdotool key ctrl+w
sleep 30
after_rss=$(process_rss_mb "$pid")
read -r after_anon after_file < <(process_rss_split_mb "$pid")
released=$(grep -o 'Dashboard [a-z]*' "$log" | tail -1)
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do [[ -n $(shown_ms 2) ]] && break; sleep 0.1; done
first=$(shown_ms 1); again=$(shown_ms 2)
pages=$(grep -o 'Page [a-zA-Z]* shown in [0-9]* ms' "$log" || true)
stop "$pid"

echo "reference-30: run time $ref_run s over $window s"
reminders_shown=$(echo "$pages" | awk '$2 == "reminders" { printf "%s%d", sep, $5; sep = ", " }')
awk -v ref="$ref_run" -v w="$window" -v pw="$page_window" -v r="$reminders_run" -v h="$home_run" \
    -v rm="$reminders_main" -v hm="$home_main" -v shown="$reminders_shown" 'BEGIN {
  printf "Page Reminders shown:   %s ms, first and again (<= 50)\n", shown
  if (ref > 0) printf "60 s on Reminders:      %.4f x the reference (<= 0.05); home after it %.4f x\n", (r / pw) / (ref / w), (h / pw) / (ref / w)
  printf "main-thread wake-ups:   %d on Reminders, %d on home after leaving it, per minute (Reminders at most 1 more)\n", rm * 60 / pw, hm * 60 / pw
}'
echo "$pages" | sed 's/^/  /'
awk -v ref="$ref_run" -v hid="$hidden_run" -v clo="$closed_run" -v act="$active_run" -v beh="$behind_run" \
    -v first="${first:--1}" -v again="${again:--1}" -v b="$before_rss" -v o="$open_rss" -v a="$after_rss" \
    -v worst="$(echo "$pages" | awk '{ if ($5 > m) m = $5 } END { print m + 0 }')" -v n="$(echo "$pages" | grep -c . || true)" \
    -v released="$released" 'BEGIN {
  printf "first show:             %d ms (<= 300)\n", first
  printf "shown again:            %d ms (<= 80)\n", again
  printf "slowest page switch:    %d ms over %d switches (<= 50)\n", worst, n
  printf "resident memory:        %.1f MB before, %.1f MB open (<= 90), %.1f MB 30 s after closing (within 10 of before)\n", b, o, a
  if (ref > 0) {
    printf "open on home, active:   %.4f x the reference (<= 0.05)\n", act / ref
    printf "open, behind a window:  %.4f x the reference (<= 0.05)\n", beh / ref
    printf "closed, cat out:        %.4f x the reference (<= 0.35)\n", clo / ref
    printf "closed, cat hidden:     %.4f x the reference (<= 0.02)\n", hid / ref
  }
  printf "dashboard after close:  %s (\"Dashboard released\": no timer without holders)\n", released
}'
awk -v a0="$before_anon" -v a1="$after_anon" -v f0="$before_file" -v f1="$after_file" 'BEGIN {
  printf "  memory before and 30 s after closing, held by the program (anonymous) %.1f -> %.1f MB, file pages (code, fonts) %.1f -> %.1f MB\n", a0, a1, f0, f1
}'

# General and About: their page switches come from the walk above. Then, in a fresh hidden-cat
# launch with the window on About, the page's buttons (Tab to them, Space) open What's New and
# Acknowledgments; with both open the memory is read; each is closed (Alt+F4 hides it) and
# opened again. The program logs "Text window NAME shown in N ms".
# Targets: General and About <= 50 ms; What's New first <= 150 ms, Acknowledgments first
# <= 300 ms, either again <= 80 ms; resident memory with both open <= 90 MB.
pid=$(fresh hidden)
sleep "$settle"
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do [[ -n $(shown_ms 1) ]] && break; sleep 0.1; done
sleep 3
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.7; done
sleep 2
# The sidebar's name link and the "Made with" credit come first.
xdotool key Tab Tab Tab space
sleep 2
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key Tab space
sleep 3
both_rss=$(process_rss_mb "$pid")
for title in '^Acknowledgments$' "^What's New in Mewtide$"; do
  xdotool windowactivate --sync "$(xdotool search --name "$title" | tail -1)" 2>/dev/null || true
  sleep 0.5
  xdotool key alt+F4
  sleep 1
done
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key shift+Tab space
sleep 2
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key Tab space
sleep 2
text_ms() { grep -o "Text window $1 shown in [0-9.]* ms" "$log" | sed -n "${2}p" | awk '{ print $(NF - 1) }'; }
stop "$pid"
awk -v general="$(echo "$pages" | awk '$2 == "settings" { printf "%s%d", sep, $5; sep = ", " }')" \
    -v about="$(echo "$pages" | awk '$2 == "about" { printf "%s%d", sep, $5; sep = ", " }')" \
    -v w1="$(text_ms "What's New" 1)" -v w2="$(text_ms "What's New" 2)" \
    -v a1="$(text_ms Acknowledgments 1)" -v a2="$(text_ms Acknowledgments 2)" -v rss="$both_rss" 'BEGIN {
  printf "Page General shown:     %s ms; About %s ms (<= 50)\n", general, about
  printf "What'"'"'s New window:      %s ms first (<= 150), %s ms again (<= 80)\n", w1, w2
  printf "Acknowledgments window: %s ms first (<= 300), %s ms again (<= 80)\n", a1, a2
  printf "resident memory:        %s MB with both open (<= 90)\n", rss
}'
