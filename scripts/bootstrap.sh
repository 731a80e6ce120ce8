#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Mewtide need.
# Checks with dpkg first, so a second run takes a moment and touches no network.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libgl-dev libxcb1-dev libxcb-screensaver0-dev libxcb-ewmh-dev libxcb-shape0-dev libxcb-dpms0-dev libxcb-xfixes0-dev
  libsodium-dev libsndfile1-dev libsamplerate0-dev libpng-dev libdeflate-dev
  libicu-dev lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxcb-xinput-dev libxcb-xtest0-dev
  dbus dbus-daemon xvfb xauth fonts-dejavu-core fonts-quicksand
  openbox tint2 xcompmgr x11-utils x11-xserver-utils wmctrl xdotool
  at-spi2-core dunst imagemagick
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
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
