#!/usr/bin/env bash
# The installed program on its own: installs the build into a temporary prefix (a space in its
# path), moves the source tree with the build inside it out of the way, and starts
# PREFIX/bin/mewtide on a private desktop (Xvfb, openbox, xcompmgr, a private session bus, fresh
# XDG folders). Passes when the cat is drawn, a second start opens the main window with its art,
# and the log has no "missing" or "not found" line. The tree is moved back whatever happens.
#
#   packaging/install-check.sh [BUILD_DIR (build/dev)] [DISPLAY_NUMBER (631)] [SHOTS_DIR]
set -uo pipefail
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$source_tree/build/dev}" && pwd)
display=:${2:-631}
shots=${3:-$(mktemp -d)}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
case "$shots" in "$source_tree"/*) echo "SHOTS_DIR must lie outside the source tree" >&2; exit 2 ;; esac

work=$(mktemp -d)
prefix="$work/Mew tide prefix"
# This script and the desktop helpers are read from a copy: the tree is about to move.
cp "$source_tree/bench/lib/desktop.sh" "$work/desktop.sh"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1
fi

away="$source_tree.away.$$"
moved=0
restore() {
  if ((moved)) && [[ -d "$away" && ! -e "$source_tree" ]]; then mv "$away" "$source_tree" && moved=0; fi
  ((moved)) && echo "could not move $away back to $source_tree" >&2
}
finish() {
  local status=$?
  desktop_stop 2>/dev/null
  restore
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM
cd /
mv "$source_tree" "$away" || { echo "FAIL: could not move the source tree away"; exit 1; }
moved=1

source "$work/desktop.sh"
desktop_start "$display"
trap finish EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Distinct colours in a window's picture: one or two is an empty or flat window.
colours() { import -window "$1" "$2" 2>/dev/null && identify -format '%k' "$2" 2>/dev/null; }

"$prefix/bin/mewtide" --version >"$work/version.out" 2>&1 || fail "mewtide --version: $(cat "$work/version.out")"
"$prefix/bin/mewtide" >"$work/first.out" 2>&1 &
first=$!
if cat_id=$(wait_window "$first" qa.cat 15); then
  sleep 2
  n=$(colours "$cat_id" "$shots/installed-cat.png")
  ((${n:-0} > 16)) || fail "the cat window holds ${n:-no} colours: not drawn"
else
  fail "no qa.cat window within 15 s"
fi
"$prefix/bin/mewtide" >"$work/second.out" 2>&1
second=$?
((second == 0)) || fail "the second start exited $second: $(cat "$work/second.out")"
if main_id=$(wait_window "$first" main 15); then
  sleep 3
  n=$(colours "$main_id" "$shots/installed-main.png")
  ((${n:-0} > 200)) || fail "the main window holds ${n:-no} colours: no art"
else
  fail "no main window within 15 s"
fi
import -window root "$shots/installed-desktop.png" 2>/dev/null

kill -TERM "$first" 2>/dev/null
wait "$first"
code=$?
((code == 0)) || fail "SIGTERM: exit $code"
log="$XDG_DATA_HOME/Whiskerly/mewtide.log"
cat "$log" "$work/first.out" "$work/second.out" >"$shots/installed.log" 2>/dev/null
if grep -inE 'missing|not found' "$shots/installed.log"; then fail "the log names something missing"; fi
for path in "$away" "$source_tree" "/work/main"; do
  grep -q "$path/" "$shots/installed.log" && fail "the log names a file below $path"
done

echo "version: $(head -1 "$work/version.out"); screenshots and log in $shots"
if ((failures)); then echo "$failures failure(s)"; exit 1; fi
echo "install-check: passed"
