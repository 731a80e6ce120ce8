#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Mewtide need.
# Checks with dpkg first, so a second run takes a moment and touches no network.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libgl-dev libxcb1-dev libxcb-screensaver0-dev libxcb-ewmh-dev libxcb-shape0-dev libxcb-dpms0-dev libxcb-xfixes0-dev
  libsodium-dev libsndfile1-dev libsamplerate0-dev libpng-dev libdeflate-dev libglib2.0-dev
  libicu-dev lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxcb-xinput-dev libxcb-xtest0-dev
  dbus dbus-daemon xvfb xauth fonts-dejavu-core fonts-quicksand
  openbox tint2 xcompmgr x11-utils x11-xserver-utils wmctrl xdotool
  xserver-xorg-core xserver-xorg-video-dummy
  at-spi2-core dunst imagemagick xterm trayer xclip
  python3-xdg desktop-file-utils dpkg-dev appstream
)

# The wordmark's font, Nunito Black, as the npm package of Google's fonts carries it, kept in
# .cache/fonts where CMake finds it; a tarball that is not the one we know is thrown away. A
# registry that cannot be reached gives up within a minute instead of npm's minutes of retries.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fonts="$root/.cache/fonts"
fetch_font() {
  [[ -f "$fonts/Nunito.ttf" ]] && return 0
  command -v npm >/dev/null 2>&1 || return 0
  local tarball=expo-google-fonts-nunito-0.4.2.tgz
  local sha=0587c2bb273575fcd9238db5ea4405a65cb4f7ae8fcadfbef059c1b16ef8e773
  mkdir -p "$fonts"
  if ! (cd "$fonts" && npm pack --silent --fetch-timeout=20000 --fetch-retries=1 @expo-google-fonts/nunito@0.4.2 --pack-destination "$fonts" >/dev/null 2>&1); then
    echo "bootstrap: could not fetch the Nunito font; the wordmark falls back to Quicksand" >&2
    return 0
  fi
  if [[ "$(sha256sum "$fonts/$tarball" | cut -d' ' -f1)" != "$sha" ]]; then
    echo "bootstrap: $tarball does not have the expected SHA-256; not using it" >&2
    rm -f "$fonts/$tarball"
    return 0
  fi
  tar -xzf "$fonts/$tarball" -C "$fonts" --strip-components=1 package/900Black/Nunito_900Black.ttf package/LICENSE_FONT
  mv "$fonts/900Black/Nunito_900Black.ttf" "$fonts/Nunito.ttf"
  mv "$fonts/LICENSE_FONT" "$fonts/Nunito-OFL.txt"
  rmdir "$fonts/900Black"
  rm -f "$fonts/$tarball"
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# npm fetches the font; a Node.js that brings its own npm (NodeSource's) conflicts with Debian's.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]} == 0)); then
  fetch_font
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "bootstrap: missing packages and neither root nor sudo: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fetch_font
