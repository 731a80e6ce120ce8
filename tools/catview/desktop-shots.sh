#!/usr/bin/env bash
# Takes the catview screenshots on a private desktop (Xvfb, openbox, xcompmgr, a private bus,
# fresh XDG folders): all three previews twice, 1.7 s apart (the still one must not change),
# and the still and look-less ones sitting.
#
#   tools/catview/desktop-shots.sh BUILD_DIR OUT_DIR [DISPLAY]
set -euo pipefail
build=${1:?usage: desktop-shots.sh BUILD_DIR OUT_DIR [DISPLAY]}
out=${2:?usage: desktop-shots.sh BUILD_DIR OUT_DIR [DISPLAY]}
catview=$build/tools/catview/catview
[[ -x $catview ]] || { echo "no $catview; build first" >&2; exit 1; }
mkdir -p "$out"
source "$(dirname "$0")/../../bench/lib/desktop.sh"
desktop_start "${3:-:21}"
"$catview" --screenshot "$out/previews-1.png" --delay 2500
"$catview" --screenshot "$out/previews-2.png" --delay 4200
"$catview" --show still,lookless --pose sit --screenshot "$out/sitting.png" --delay 2500
echo "screenshots in $out"
