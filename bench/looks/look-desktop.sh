#!/usr/bin/env bash
# A downloaded look on a private desktop (bench/lib/desktop.sh, with dunst): lookmaker packs the
# build's siamese as "night-siamese", look-download installs it into this run's $XDG_DATA_HOME
# and caches a catalog signed with a key made now; mewtide then runs with that key, the channel
# "live" and an address nothing answers (https://127.0.0.1:9/c.json), with "night-siamese"
# chosen: the siamese is drawn, the log says "downloaded: true" and "Catalog check skipped", and
# no update starts 5 s later. A second run without the configuration shows the orange tabby and
# holds no TCP socket. Screenshots and the log lines go to OUT_DIR.
# Usage: bench/looks/look-desktop.sh BUILD_DIR OUT_DIR [DISPLAY_NUMBER]
set -euo pipefail
build=${1:?build folder}
out=${2:?folder for the screenshots}
display=:${3:-97}
here=$(cd "$(dirname "$0")/.." && pwd)
mewtide="$build/Sources/WhiskerlyApp/mewtide"
lookmaker="$build/tools/lookmaker/lookmaker"
download="$build/bench/looks/look-download"
for program in "$mewtide" "$lookmaker" "$download"; do
  [[ -x "$program" ]] || { echo "no $program; build mewtide, lookmaker and look-download" >&2; exit 1; }
done
for tool in dunst import ss; do command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }; done
mkdir -p "$out"
source "$here/lib/desktop.sh"
desktop_start "$display"
dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
DESKTOP_PIDS+=($!)

"$lookmaker" pack "$build/Resources/Cats/siamese" "$DESKTOP_TMP/night-siamese.pcat" --id night-siamese \
  --name "Night Siamese"
installed=$("$download" --pack "$DESKTOP_TMP/night-siamese.pcat" --data "$XDG_DATA_HOME")
echo "$installed"
public=$(sed -n 's/^public key: //p' <<<"$installed")
ls -la "$XDG_DATA_HOME/Whiskerly/Cats/live" | tee "$out/installed-folder.txt"

# A first launch writes the settings; then "night-siamese" becomes the chosen look in them.
settings="$XDG_CONFIG_HOME/Whiskerly/Mewtide.json"
"$mewtide" >"$DESKTOP_TMP/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do [[ -s $settings ]] && break; sleep 0.1; done
sleep 1
kill "$first"
wait "$first" 2>/dev/null || true
python3 - "$settings" <<'PY'
import json, sys
path = sys.argv[1]
stored = json.load(open(path))
preferences = json.loads(stored["app.preferences.v1"]["$text"])
preferences["selectedCatID"] = "night-siamese"
stored["app.preferences.v1"]["$text"] = json.dumps(preferences, separators=(",", ":"), sort_keys=True)
json.dump(stored, open(path, "w"), indent=4)
PY
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

run() {
  local name=$1
  shift
  : >"$log"
  env "$@" "$mewtide" >"$DESKTOP_TMP/$name.out" 2>&1 &
  local pid=$!
  sleep 9
  import -window root "$out/$name.png"
  ss -tnp 2>/dev/null | grep "pid=$pid," >"$out/$name-sockets.txt" || true
  grep -E "Showing look|Catalog check|Look services|Updating|Download of" "$log" "$DESKTOP_TMP/$name.out" \
    >"$out/$name-log.txt" || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "== $name"
  cat "$out/$name-log.txt"
  echo "sockets: $(wc -l <"$out/$name-sockets.txt")"
}

run configured WKCatCatalogURL=https://127.0.0.1:9/c.json WKCatCatalogPublicKey="$public" WKCatChannel=live
run default WKCatCatalogURL= WKCatCatalogPublicKey= WKCatChannel=
