#!/usr/bin/env bash
# What the My Cat page costs the real program on a private desktop (Xvfb, openbox, xcompmgr, a
# private session bus, fresh XDG folders), with the sprite reference at 30 fps measured in the
# same invocation so that the CPU ratio holds on a loaded machine. The built-in looks are there,
# and 20 custom cats are made by `lookmaker custom` with a key made for the run and added by
# look-download's --add-custom; the configuration and the key go in the environment.
#
#   the program starts with its cat hidden; a second `mewtide` opens the window on Home and Down
#   moves to My Cat, which logs "Page myCat shown in N ms" and, once every tile has its picture,
#   "My Cat tile pictures shown in N ms"; the page stays untouched for WINDOW seconds; Ctrl+W
#   closes the window and 30 s later the memory is read again.
#
#   bench/cat-page.sh [BUILD_DIR (build/rel)] [DISPLAY (:581)]
#
# Targets: first show <= 150 ms; every tile's picture within 300 ms (reported); resident memory
# with the page open <= 90 MB and, 30 s after closing, within 10 MB of before opening; CPU while
# open and untouched (reported, as a share of the reference).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/rel}
display=${2:-:581}
window=${WINDOW:-20}
cats=${CATS:-20}
source "$here/lib/desktop.sh"
bench_programs "$build" xdotool
lookmaker="$build/tools/lookmaker/lookmaker"
download="$build/bench/looks/look-download"
for program in "$lookmaker" "$download"; do
  [[ -x $program ]] || { echo "no $program; build lookmaker and look-download" >&2; exit 1; }
done
desktop_start "$display"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"

public=$("$lookmaker" keygen --private "$DESKTOP_TMP/custom.key")
files=()
for i in $(seq "$cats"); do
  "$lookmaker" custom --key "$DESKTOP_TMP/custom.key" --channel live --name "Bench Cat $i" --version 1 \
    "$build/Resources/Cats/siamese" "$DESKTOP_TMP/cat-$i.mycat" >/dev/null
  files+=("$DESKTOP_TMP/cat-$i.mycat")
done
WKCustomCatPublicKey="$public" "$download" --add-custom "${files[@]}" --data "$XDG_DATA_HOME" >/dev/null
configured=(WKCatCatalogURL=https://127.0.0.1:9/c.json
            WKCatCatalogPublicKey=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA= WKCatChannel=live
            WKCustomCatPublicKey="$public")

ref_run=$(reference_run "$window")

mkdir -p "$XDG_CONFIG_HOME/Whiskerly"
desktop_settings hidden
env "${configured[@]}" "$mewtide" >"$DESKTOP_TMP/mewtide.out" 2>&1 &
pid=$!
sleep 35
before_rss=$(process_rss_mb "$pid")
read -r before_anon before_file < <(process_rss_split_mb "$pid")
env "${configured[@]}" "$mewtide" >/dev/null 2>&1 || true
for _ in $(seq 50); do grep -q 'Main window shown' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 2
wid=$(xdotool search --name '^Mewtide$' | tail -1)
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool windowsize --sync "$wid" 1100 900 2>/dev/null || true
sleep 1
xdotool key Down
for _ in $(seq 50); do grep -q 'Page myCat shown' "$log" && break; sleep 0.1; done
sleep 5
open_rss=$(process_rss_mb "$pid")
read -r open_run _ < <(run_during "$pid" "$window")
xdotool key ctrl+w
sleep 30
after_rss=$(process_rss_mb "$pid")
read -r after_anon after_file < <(process_rss_split_mb "$pid")
shown=$(grep -o 'Page myCat shown in [0-9]* ms' "$log" | head -1 | awk '{ print $5 }')
pictures=$(grep -o 'My Cat tile pictures shown in [0-9]* ms' "$log" | head -1 | awk '{ print $6 }')
kill "$pid" 2>/dev/null || true
for _ in $(seq 100); do [[ -e /proc/$pid ]] || break; sleep 0.1; done

echo "reference-30: run time $ref_run s over $window s"
awk -v ref="$ref_run" -v w="$window" -v run="$open_run" -v shown="${shown:--1}" -v pics="${pictures:--1}" \
    -v b="$before_rss" -v o="$open_rss" -v a="$after_rss" -v n="$cats" \
    -v a0="$before_anon" -v a1="$after_anon" -v f0="$before_file" -v f1="$after_file" 'BEGIN {
  printf "My Cat first show:      %d ms (<= 150)\n", shown
  printf "every tile picture:     %d ms after the page was made, with %d custom cats (report; 300 ms aimed at)\n", pics, n
  printf "resident memory:        %.1f MB before, %.1f MB open (<= 90), %.1f MB 30 s after closing (within 10 of before)\n", b, o, a
  printf "  of which held by the program (anonymous) %.1f -> %.1f MB, file pages (code, fonts) %.1f -> %.1f MB\n", a0, a1, f0, f1
  if (ref > 0) printf "open and untouched:     %.4f x the reference over %d s (report)\n", run / ref, w
}'
