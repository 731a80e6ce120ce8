#!/usr/bin/env bash
# The install layout, checked from a throw-away DESTDIR staging of a prefix with a space in its
# path: every expected path and nothing else, the icon theme's pixel sizes, the desktop entry
# and the metainfo (with and without the screenshots' address) through their validators.
# Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix="/opt/Mew tide"
if ! DESTDIR="$tmp/stage" cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
P="$tmp/stage$prefix"
[[ -d "$P" ]] || { echo "FAIL: nothing staged below DESTDIR at $P"; exit 1; }
R="$P/share/mewtide/Resources"

# The art kit's icon sizes, as the theme's folders hold them.
sizes=(16 22 24 32 48 64 128 256 512)
expected=(bin/mewtide share/applications/mewtide.desktop share/metainfo/org.mewtide.Mewtide.metainfo.xml
  share/icons/hicolor/scalable/apps/mewtide.svg share/mewtide/Resources/Autostart/mewtide.desktop
  share/mewtide/Resources/cat.dev-placeholder.json share/mewtide/Resources/Symbols share/mewtide/Resources/Shortcuts
  share/mewtide/Resources/Cats share/mewtide/Resources/Effects share/mewtide/Resources/Bubbles
  share/mewtide/Resources/Sounds share/mewtide/Resources/AppArt share/mewtide/Resources/AppArt/Animations
  share/mewtide/Resources/Licenses)
for n in "${sizes[@]}"; do expected+=("share/icons/hicolor/${n}x${n}/apps/mewtide.png"); done
if [[ -f "$build/Resources/Fonts/Nunito.ttf" ]]; then
  expected+=(share/mewtide/Resources/Fonts/Nunito.ttf share/mewtide/Resources/Fonts/Nunito-OFL.txt)
fi
for path in "${expected[@]}"; do
  [[ -e "$P/$path" ]] || fail "missing $path"
done
[[ -x "$P/bin/mewtide" ]] || fail "bin/mewtide is not executable"

# Every resource the program reads, hand-made (the source tree's) and generated (the build's),
# is installed; the build's icon theme goes to share/icons instead.
while IFS= read -r -d '' file; do
  [[ -f "$R/${file#"$source/Resources/"}" ]] || fail "hand-made resource not installed: ${file#"$source/"}"
done < <(find "$source/Resources" -type f -print0)
while IFS= read -r -d '' file; do
  [[ -f "$R/${file#"$build/Resources/"}" ]] || fail "generated resource not installed: ${file#"$build/"}"
done < <(find "$build/Resources" -path "$build/Resources/icons" -prune -o -type f -print0)

# Nothing else: the prefix holds only these folders, and no source or build file came along.
unexpected=$(cd "$P" && find . -mindepth 1 -maxdepth 3 | sed 's|^\./||' | grep -vxE \
  'bin|bin/mewtide|share|share/applications|share/applications/mewtide\.desktop|share/metainfo|share/metainfo/org\.mewtide\.Mewtide\.metainfo\.xml|share/icons|share/icons/hicolor|share/icons/hicolor/(scalable|[0-9]+x[0-9]+)|share/mewtide|share/mewtide/Resources|share/mewtide/screenshots|share/mewtide/(Resources|screenshots)/.*')
[[ -z "$unexpected" ]] || fail "unexpected paths in the prefix: $unexpected"
strays=$(cd "$P" && find . -type f \( -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.in' -o -name '*.o' \))
[[ -z "$strays" ]] || fail "source or build files installed: $strays"

for n in "${sizes[@]}"; do
  icon="$P/share/icons/hicolor/${n}x${n}/apps/mewtide.png"
  [[ -f "$icon" ]] || continue
  got=$(identify -format '%wx%h' "$icon" 2>&1)
  [[ "$got" == "${n}x${n}" ]] || fail "${n}x${n}/apps/mewtide.png is $got"
done

if ! out=$(desktop-file-validate "$P/share/applications/mewtide.desktop" 2>&1) || [[ -n "$out" ]]; then
  fail "desktop-file-validate mewtide.desktop: $out"
fi
if ! out=$(desktop-file-validate "$R/Autostart/mewtide.desktop" 2>&1) || [[ -n "$out" ]]; then
  fail "desktop-file-validate Autostart/mewtide.desktop: $out"
fi
grep -qx 'TryExec=mewtide' "$P/share/applications/mewtide.desktop" || fail "the desktop entry has no TryExec=mewtide"

if ! out=$(appstreamcli validate --no-net "$P/share/metainfo/org.mewtide.Mewtide.metainfo.xml" 2>&1); then
  fail "appstreamcli validate (installed): $out"
fi
grep -q '<screenshots>' "$P/share/metainfo/org.mewtide.Mewtide.metainfo.xml" && [[ -z "$(grep -E '^MEWTIDE_SCREENSHOTS_URL:' "$build/CMakeCache.txt" | cut -d= -f2-)" ]] \
  && fail "screenshots listed without an address"
# The same template with a distributor's address gives a screenshots block that validates too.
shots=()
for shot in "$source"/packaging/screenshots/*.png; do [[ -f "$shot" ]] && shots+=("$(basename "$shot")"); done
((${#shots[@]})) || shots=(cat-desktop.png home.png)
list=$(IFS=';'; echo "${shots[*]}")
with="$tmp/with-screenshots.metainfo.xml"
cmake -DMETAINFO_OUTPUT="$with" -DPROJECT_VERSION=0.0.0 -DWHISKERLY_RELEASE_DATE=2026-01-01 \
  -DMEWTIDE_SCREENSHOTS_URL=https://downloads.example.org/mewtide/screenshots/ -DMETAINFO_SCREENSHOTS="$list" \
  -P "$source/packaging/Metainfo.cmake" || fail "writing the metainfo with screenshots"
grep -q "<image type=\"source\" width=\"1280\" height=\"800\">https://downloads.example.org/mewtide/screenshots/${shots[0]}</image>" "$with" \
  || fail "the screenshots' address did not make a screenshots block: $(cat "$with")"
if ! out=$(appstreamcli validate --no-net "$with" 2>&1); then
  fail "appstreamcli validate (with screenshots): $out"
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "install layout: ${#expected[@]} paths, ${#sizes[@]} icon sizes, both validators clean"
