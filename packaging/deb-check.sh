#!/usr/bin/env bash
# The Debian package on a bare Debian 12: a debootstrap minbase bookworm chroot (made once and
# kept as a tarball, as the project's fresh-machine check does) installs ./mewtide_*.deb with apt,
# which resolves every dependency from the archive; then only test tools (xvfb, dbus, xdotool,
# x11-utils). On a private display and bus: `mewtide --version`, a start that maps the windows
# of the given roles (the cat's, "qa.cat") within 10 s, SIGTERM, exit 0. Root only; takes minutes, so not part of CI.
#
#   packaging/deb-check.sh PATH/TO/mewtide_VERSION_ARCH.deb [WINDOW_NAME (qa.cat)]...
set -u
deb=$(readlink -f "${1:?the .deb to check}")
shift
windows=("$@")
((${#windows[@]})) || windows=(qa.cat)
[[ -f $deb ]] || { echo "no $deb"; exit 2; }
[[ $(id -u) == 0 ]] || { echo "deb-check.sh needs root (debootstrap, chroot, mounts)"; exit 2; }
# The package itself: its dependencies (the linked libraries' packages from dpkg-shlibdeps and the
# run-time plugins' packages) and its files, the install layout under /usr and nothing else.
failures=0
depends=$(dpkg-deb -f "$deb" Depends)
echo "== Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6network6 libqt6svg6 libqt6multimedia6 \
    libsodium23 libsndfile1 libsamplerate0 libxcb1 libc6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || { echo "FAIL: Depends lacks $package"; failures=$((failures + 1)); }
done
strays=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||; s|/$||' | grep -vxE \
  '|usr|usr/bin|usr/bin/mewtide|usr/share|usr/share/applications|usr/share/applications/mewtide\.desktop|usr/share/metainfo|usr/share/metainfo/org\.mewtide\.Mewtide\.metainfo\.xml|usr/share/icons|usr/share/icons/hicolor|usr/share/icons/hicolor/(scalable|[0-9]+x[0-9]+)(/apps(/mewtide\.(png|svg))?)?|usr/share/mewtide|usr/share/mewtide/(Resources|screenshots)(/.*)?')
[[ -z $strays ]] || { echo "FAIL: files outside the install layout: $strays"; failures=$((failures + 1)); }
echo "== package: $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB, $(dpkg-deb -c "$deb" | grep -vc '/$') files"
((failures == 0)) || { echo "deb-check: FAILED (the package)"; exit 1; }

command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1

cache="${TMPDIR:-/tmp}/fresh-debian-base.tar"
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
if [[ ! -s $cache ]]; then
  base=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$base" ${mirror:+"$mirror"} >"$cache.log" 2>&1 || { echo "debootstrap failed (log $cache.log)"; exit 1; }
  cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/" 2>/dev/null; rm -f "$base/etc/apt/sources.list"
  tar -C "$base" -cf "$cache" . && rm -rf "$base"
fi
root=$(mktemp -d)
tar -C "$root" -xf "$cache"
# mktemp's 0700 (the tarball's "." has it too) would keep the new user out of the root folder.
chmod 755 "$root"
mounted=()
# Nothing below the chroot may still be mounted when it is removed: a /dev bound there would be
# the host's own. Processes left inside are ended first, every mount is retried and then
# detached lazily, and the folder is removed only when no mount remains, never across one.
cleanup() {
  local i p r try
  for p in /proc/[0-9]*; do
    r=$(readlink "$p/root" 2>/dev/null)
    [[ $r == "$root" || $r == "$root/"* ]] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  sleep 0.5
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    for try in 1 2 3 4 5; do
      umount "$root/${mounted[i]}" 2>/dev/null && break
      sleep 1
    done
    mountpoint -q "$root/${mounted[i]}" && umount -l "$root/${mounted[i]}"
  done
  if grep -qF " $root/" /proc/self/mounts; then
    echo "deb-check: $root still has mounts; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m" && mounted+=("$m"); done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
cp "$deb" "$root/tmp/"
name=$(basename "$deb")

cat >"$root/tmp/check.sh" <<'INNER'
set -u
deb=$1; shift
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || exit 1
echo "== apt-get install $deb"
apt-get install -y --no-install-recommends "$deb" >/tmp/install.log 2>&1 || { tail -30 /tmp/install.log; exit 1; }
grep -E '^(Setting up|Unpacking) mewtide' /tmp/install.log
echo "== Depends: $(dpkg-query -W -f='${Depends}' mewtide)"
echo "== installed size: $(dpkg-query -W -f='${Installed-Size}' mewtide) KiB"
# Test tools only: nothing the program needs comes from here.
apt-get install -y --no-install-recommends xvfb xauth dbus dbus-daemon xdotool x11-utils >/tmp/tools.log 2>&1 || { tail -30 /tmp/tools.log; exit 1; }
useradd -m newuser
su newuser -s /bin/bash -c '
  set -u
  cd "$HOME"
  failures=0
  [[ -x /usr/bin/mewtide ]] || { echo "FAIL: no /usr/bin/mewtide"; exit 1; }
  version=$(mewtide --version 2>&1); code=$?
  echo "== mewtide --version: $version (exit $code)"
  ((code == 0)) || failures=$((failures + 1))
  export XDG_RUNTIME_DIR=$(mktemp -d) DISPLAY=:77 QT_QPA_PLATFORM=xcb
  Xvfb :77 -screen 0 1280x800x24 -nolisten tcp >/tmp/xvfb-$USER.log 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd" ")
  export DBUS_SESSION_BUS_ADDRESS=${bus%% *}
  start=$(date +%s%N)
  mewtide >/tmp/mewtide-$USER.out 2>&1 &
  pid=$!
  for window in '"${*}"'; do
    found=""
    while (( ($(date +%s%N) - start) / 1000000 < 10000 )); do
      found=""
      for id in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
        xprop -id $id WM_WINDOW_ROLE 2>/dev/null | grep -q "= \"$window\"\$" && found=$id
      done
      [[ -n $found ]] && break
      sleep 0.1
    done
    if [[ -n $found ]]; then
      echo "== $window mapped $(( ($(date +%s%N) - start) / 1000000 )) ms after start"
    else
      echo "FAIL: $window not mapped within 10 s"; failures=$((failures + 1))
    fi
  done
  kill -TERM $pid; wait $pid; code=$?
  echo "== SIGTERM: exit $code"
  ((code == 0)) || failures=$((failures + 1))
  echo "== log lines naming something missing:"
  grep -inE "missing|not found" /tmp/mewtide-$USER.out ~/.local/share/Whiskerly/mewtide.log || echo "(none)"
  kill ${bus##* } $xvfb 2>/dev/null
  exit $failures
' newuser "$@"
INNER
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/check.sh "/tmp/$name" "${windows[@]}"
rc=$?
((rc == 0)) && echo "deb-check: passed" || echo "deb-check: FAILED ($rc)"
exit $rc
