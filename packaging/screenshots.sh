#!/usr/bin/env bash
# The software centre's screenshots, taken from the installed program as a new user sees it: the
# build is installed into a temporary prefix and started there on a private 1280 x 800 desktop
# (Xvfb, openbox, xcompmgr, a tray, a private session bus, fresh XDG folders), light appearance.
# Writes welcome.png, desktop-cat.png, home.png and tray-panel.png into OUT_DIR.
#
#   packaging/screenshots.sh [BUILD_DIR (build/rel)] [OUT_DIR (packaging/screenshots)] [DISPLAY_NUMBER (641)]
set -euo pipefail
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$source_tree/build/rel}" && pwd)
out=${2:-$source_tree/packaging/screenshots}
display=:${3:-641}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in xdotool xprop import trayer dunst; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 2; }
done

source "$source_tree/packaging/lib.sh"
prefix=$(mktemp -d)
install_prefix "$build" "$prefix"
export DESKTOP_SIZE=1280x800
new_user_desktop "$display" "$prefix"

shot() { import -window root "$out/$1.png"; echo "wrote $out/$1.png"; }
# openbox closes the active window with Alt+F4 the way its close button does.
close_window() { xdotool windowactivate --sync "$1" key alt+F4; sleep 1; }

"$program" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
DESKTOP_PIDS+=("$pid")
wait_window "$pid" qa.cat 15 >/dev/null || { echo "the cat never showed" >&2; exit 1; }
if welcome=$(wait_window "$pid" qa.welcome 10); then
  sleep 2
  shot welcome
  close_window "$welcome"
else
  echo "no welcome window on a first start; welcome.png not taken" >&2
fi
sleep 4
shot desktop-cat

"$program" >/dev/null 2>&1 || true
main=$(wait_window "$pid" main 10) || { echo "the main window never showed" >&2; exit 1; }
sleep 3
shot home
close_window "$main"

for _ in $(seq 50); do place=$(icon_place); [[ -n $place ]] && break; sleep 0.2; done
if [[ -n ${place:-} ]]; then
  read -r ix iy iw ih <<<"$place"
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
  sleep 2
  shot tray-panel
  xdotool key Escape
else
  echo "the paw never docked in the tray; tray-panel.png not taken" >&2
fi
if grep -iE 'missing|not found' "$XDG_DATA_HOME/Whiskerly/mewtide.log" 2>/dev/null; then
  echo "the log above names missing files" >&2
  exit 1
fi
