#!/usr/bin/env bash
# A custom cat on a private desktop (bench/lib/desktop.sh, with dunst): lookmaker makes a signed
# cat file of the build's siamese with a custom-cat key made now, look-download --add-custom adds
# it into this run's $XDG_DATA_HOME, and mewtide runs with that key, a catalog configuration
# nothing answers (https://127.0.0.1:9/c.json) and the custom cat chosen. Stand breaks come every
# 10 minutes, so from 5 minutes after launch (SETTLE seconds, 310 by default) the next one is
# near enough for the cat's menu to carry a suggestion card; the menu is then opened with a
# right-click and shot, in the light and the dark appearance, and once more with the orange
# tabby chosen. Screenshots and log lines go to OUT_DIR.
# Usage: bench/looks/custom-desktop.sh BUILD_DIR OUT_DIR [DISPLAY_NUMBER]
set -euo pipefail
build=${1:?build folder}
out=${2:?folder for the screenshots}
display=:${3:-97}
settle=${SETTLE:-310}
here=$(cd "$(dirname "$0")/.." && pwd)
mewtide="$build/Sources/WhiskerlyApp/mewtide"
lookmaker="$build/tools/lookmaker/lookmaker"
download="$build/bench/looks/look-download"
for program in "$mewtide" "$lookmaker" "$download"; do
  [[ -x "$program" ]] || { echo "no $program; build mewtide, lookmaker and look-download" >&2; exit 1; }
done
for tool in dunst import xdotool; do command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }; done
mkdir -p "$out"
source "$here/lib/desktop.sh"
desktop_start "$display"
dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
DESKTOP_PIDS+=($!)
# The user counts as present only with recent input.
(while true; do xdotool mousemove 1500 300 mousemove 1510 310 2>/dev/null || true; sleep 10; done) &
DESKTOP_PIDS+=($!)

public=$("$lookmaker" keygen --private "$DESKTOP_TMP/custom.key")
read -r id _ < <("$lookmaker" custom --key "$DESKTOP_TMP/custom.key" --channel live --name "Night Siamese" \
  --version 1 "$build/Resources/Cats/siamese" "$DESKTOP_TMP/night-siamese.mycat")
WKCustomCatPublicKey="$public" "$download" --add-custom "$DESKTOP_TMP/night-siamese.mycat" --data "$XDG_DATA_HOME" \
  | tee "$out/added.txt"
ls -la "$XDG_DATA_HOME/Whiskerly/CustomCats/live" | tee "$out/custom-folder.txt"

configured=(WKCatCatalogURL=https://127.0.0.1:9/c.json
            WKCatCatalogPublicKey=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA= WKCatChannel=live
            WKCustomCatPublicKey="$public")
settings="$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
env "${configured[@]}" "$mewtide" >"$DESKTOP_TMP/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do [[ -s $settings ]] && break; sleep 0.1; done
sleep 1
kill "$first"
wait "$first" 2>/dev/null || true

# choose LOOK APPEARANCE: the look, the appearance, a working day around now and stand breaks
# every 10 minutes.
choose() {
  python3 - "$settings" "$1" "$2" <<'PY'
import json, sys, time
path, look, appearance = sys.argv[1:4]
stored = json.load(open(path))
prefs = json.loads(stored["app.preferences.v1"]["$text"])
prefs["selectedCatID"] = look
prefs["appearance"] = appearance
now = time.localtime()
minute = now.tm_hour * 60 + now.tm_min
for day in prefs["schedule"]["days"]:
    day["startMinute"], day["endMinute"], day["enabled"] = max(0, minute - 120), min(1439, minute + 120), True
prefs["reminders"]["stand"]["intervalMinutes"] = 10
stored["app.preferences.v1"]["$text"] = json.dumps(prefs, separators=(",", ":"), sort_keys=True)
json.dump(stored, open(path, "w"), indent=4)
PY
}
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

# shoot NAME LOOK APPEARANCE: the desktop with the cat's menu open.
shoot() {
  local name=$1 frame x y w h pid
  choose "$2" "$3"
  : >"$log"
  env "${configured[@]}" "$mewtide" >"$DESKTOP_TMP/$name.out" 2>&1 &
  pid=$!
  sleep "$settle"
  frame=$(cat_frame)
  if [[ $frame != none ]]; then
    read -r x y w h <<<"$frame"
    xdotool mousemove $((x + w / 2)) $((y + h * 2 / 3)) click 3
    sleep 2
  else
    echo "no cat on screen" >&2
  fi
  import -window root "$out/$name.png"
  grep -E "Showing look|Look services|custom|Custom" "$log" "$DESKTOP_TMP/$name.out" >"$out/$name-log.txt" || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "== $name"
  cat "$out/$name-log.txt"
}

shoot custom-light "$id" light
shoot custom-dark "$id" dark
shoot orange-light orange-tabby light
