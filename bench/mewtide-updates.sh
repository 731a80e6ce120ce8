#!/usr/bin/env bash
# Update checks on a private desktop (bench/lib/desktop.sh, with dunst): a key pair made now by
# tools/feedsign, a 99.0 feed signed with it and served by python3 -m http.server on 127.0.0.1,
# and the built program with that feed, key and WKAllowInsecureLocalFeed=YES in its environment.
# Three runs: light and dark, where the automatic check about 60 s after launch offers
# "Mewtide 99.0 is available" (a screenshot of each) and Return on its default button hands the
# page to a recording BROWSER; then a feed signed by another key, where nothing is offered.
# Screenshots and the recorded page go to OUT_DIR.
# Usage: bench/mewtide-updates.sh BUILD_DIR OUT_DIR [DISPLAY_NUMBER]
set -euo pipefail
build=${1:?build folder}
out=${2:?folder for the screenshots}
display=:${3:-97}
here=$(cd "$(dirname "$0")" && pwd)
mewtide="$build/Sources/WhiskerlyApp/mewtide"
feedsign="$build/tools/feedsign/feedsign"
[[ -x "$mewtide" ]] || { echo "no mewtide in $build; build the mewtide target" >&2; exit 1; }
[[ -x "$feedsign" ]] || { echo "no feedsign in $build; build the feedsign target" >&2; exit 1; }
for tool in dunst xdotool import; do command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }; done
mkdir -p "$out"
source "$here/lib/desktop.sh"
desktop_start "$display"
dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
DESKTOP_PIDS+=($!)

# The keys exist only in this run's temporary folder.
site="$DESKTOP_TMP/site"
mkdir -p "$site"
public=$("$feedsign" keygen "$DESKTOP_TMP/feed.key")
"$feedsign" keygen "$DESKTOP_TMP/other.key" >/dev/null
page="https://example.com/mewtide/99.0"
"$feedsign" sign "$DESKTOP_TMP/feed.key" 99.0 "$page" "$site/feed.json"
"$feedsign" sign "$DESKTOP_TMP/other.key" 99.0 "$page" "$site/other.json"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$DESKTOP_TMP/http.log" 2>&1 &
DESKTOP_PIDS+=($!)
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/feed.json" >/dev/null 2>&1 && break; sleep 0.1; done

browser="$DESKTOP_TMP/browser"
printf '%s\n' '#!/bin/sh' "printf '%s\\n' \"\$*\" >> '$out/browser-opened.txt'" >"$browser"
chmod 755 "$browser"
rm -f "$out/browser-opened.txt"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
mkdir -p "$XDG_DATA_HOME/Whiskerly"

# Forgets the last check and sets the appearance, between runs.
prepare_settings() {
  local file="$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
  [[ -f $file ]] || return 0
  python3 - "$file" "$1" <<'PY'
import json, sys
path, appearance = sys.argv[1], sys.argv[2]
stored = json.load(open(path))
stored.pop("updates.lastCheck", None)
preferences = json.loads(stored["app.preferences.v1"]["$text"])
preferences["appearance"] = appearance
stored["app.preferences.v1"]["$text"] = json.dumps(preferences, separators=(",", ":"), sort_keys=True)
json.dump(stored, open(path, "w"), indent=4)
PY
}

# run NAME FEED APPEARANCE: "offered SECONDS" or "nothing".
run() {
  local name=$1 feed=$2 appearance=$3 started pid seconds
  prepare_settings "$appearance"
  : >"$log" 2>/dev/null || true
  started=$(date +%s)
  SUFeedURL="http://127.0.0.1:$port/$feed" SUPublicEDKey="$public" WKAllowInsecureLocalFeed=YES BROWSER="$browser" \
    "$mewtide" >"$DESKTOP_TMP/$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 900); do
    grep -q "Update available\|Update feed refused\|Update check failed" "$log" "$DESKTOP_TMP/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  seconds=$(($(date +%s) - started))
  if grep -q "Update available: 99.0" "$log" "$DESKTOP_TMP/$name.out" 2>/dev/null; then
    sleep 1.5
    import -window root "$out/updates-$name.png"
    xdotool key --window "$(xdotool getactivewindow)" Return
    sleep 2
    echo "$name: offered after ${seconds} s"
  else
    sleep 3
    import -window root "$out/updates-$name.png"
    echo "$name: nothing offered after ${seconds} s; log:"
    grep -h "updates" "$log" "$DESKTOP_TMP/$name.out" 2>/dev/null | tail -n 3
  fi
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

run light feed.json light
run dark feed.json dark
run other-key other.json light
echo "browser was handed: $(cat "$out/browser-opened.txt" 2>/dev/null || echo nothing)"
echo "feed requests served: $(grep -c 'GET /' "$DESKTOP_TMP/http.log" || true)"
