#!/usr/bin/env bash
# How fast the General page's "Check My Computer" sheet shows in the real program on a private
# desktop (Xvfb, openbox, xcompmgr, a private session bus, fresh XDG folders):
#   show:   the main window opens on Home, Settings is clicked, then Check… PRESSES times with
#           Escape between; each "Check sheet shown in N ms" the program logs, from the click's
#           handler to the sheet's first paint;
#   facts:  each "Check sheet facts in N ms", from the same start to each change of the facts:
#           the readings already known, then the refreshed ones as they arrive.
#
#   bench/check-sheet.sh [BUILD_DIR (build/rel)] [DISPLAY (:515)]
#   PRESSES=10; SETTINGS_AT="489 853" and CHECK_AT="1396 587" are where the sidebar's Settings
#   and the Help card's Check… sit in the window that openbox centres on the 1920 x 1080 screen.
#
# Target: every show <= 100 ms, the facts filling in after it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:515}
presses=${PRESSES:-10}
read -r settings_x settings_y <<<"${SETTINGS_AT:-489 853}"
read -r check_x check_y <<<"${CHECK_AT:-1396 587}"
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
printf '{"perf.scenario": "hidden"}\n' >"$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
"$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep 5
"$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 100); do grep -q 'Main window shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2
xdotool mousemove "$settings_x" "$settings_y" click 1
for _ in $(seq 50); do grep -q 'Page settings shown in' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2

for i in $(seq "$presses"); do
  xdotool mousemove "$check_x" "$check_y" click 1
  for _ in $(seq 50); do
    [[ $(grep -c 'Check sheet shown in' "$log" 2>/dev/null || true) -ge $i ]] && break
    sleep 0.1
  done
  sleep 1
  xdotool key Escape
  sleep 1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

mapfile -t shows < <(grep -o 'Check sheet shown in [0-9.]*' "$log" | awk '{ print $NF }')
mapfile -t facts < <(grep -o 'Check sheet facts in [0-9.]*' "$log" | awk '{ print $NF }')
echo "shows: ${#shows[@]} of $presses: ${shows[*]:-none} ms"
echo "facts: ${facts[*]:-none} ms"
printf '%s\n' "${shows[@]:-}" | awk -v n="$presses" '
  NF { c++; if ($1 > max) max = $1; sum += $1 }
  END { if (c) printf "show: mean %.1f ms, max %.1f ms (<= 100), %d of %d\n", sum / c, max, c, n; else print "show: none" }'
