#!/usr/bin/env bash
# An upgrade leaves no stale resource. An older package, the given one less a version and with one
# more resource file, is installed into a private folder with its own dpkg database (no chroot,
# nothing of this machine's own packages or log is touched); then the given package goes over it.
# Passes when the stale file is gone, the folder holds exactly the new package's files and dpkg
# verifies every one of them.
#
#   packaging/upgrade-check.sh PATH/TO/mewtide_VERSION_ARCH.deb
set -euo pipefail
deb=$(readlink -f "${1:?the .deb to check}")
[[ -f $deb ]] || { echo "no $deb"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT
root=$work/root
admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# Dependencies are this machine's business, not the private database's.
private_dpkg() {
  dpkg --instdir="$root" --admindir="$admin" --log="$work/dpkg.log" --force-depends \
    --force-not-root --no-triggers "$@"
}

version=$(dpkg-deb -f "$deb" Version)
stale=usr/share/mewtide/Resources/Stale/left-behind.txt
dpkg-deb -R "$deb" "$work/old"
sed -i "s/^Version: .*/Version: 0~$version/" "$work/old/DEBIAN/control"
mkdir -p "$work/old/$(dirname "$stale")"
echo "from the older package" >"$work/old/$stale"
if [[ -f $work/old/DEBIAN/md5sums ]]; then
  (cd "$work/old" && md5sum "$stale" >>DEBIAN/md5sums)
fi
dpkg-deb --root-owner-group -b "$work/old" "$work/old.deb" >/dev/null
rm -rf "$work/old"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
private_dpkg -i "$work/old.deb" >"$work/install-old.log" 2>&1 || { cat "$work/install-old.log"; fail "installing the older package"; }
[[ -f $root/$stale ]] || fail "the older package did not lay out $stale"
private_dpkg -i "$deb" >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log"; fail "upgrading to $(basename "$deb")"; }

installed=$(dpkg-query --admindir="$admin" -W -f '${Version}' mewtide 2>/dev/null || true)
[[ $installed == "$version" ]] || fail "installed version is '$installed', not $version"
[[ ! -e $root/$stale ]] || fail "the upgrade left $stale behind"
[[ ! -e $root/$(dirname "$stale") ]] || fail "the upgrade left the folder $(dirname "$stale") behind"

# Names can hold spaces: read them from the archive itself, one a line, folders left out.
expected=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
present=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
extra=$(comm -13 <(echo "$expected") <(echo "$present"))
missing=$(comm -23 <(echo "$expected") <(echo "$present"))
[[ -z $extra ]] || fail "files no package lists: $extra"
[[ -z $missing ]] || fail "files of the package missing after the upgrade: $missing"
verify=$(private_dpkg -V mewtide 2>&1 || true)
[[ -z $verify ]] || fail "dpkg --verify: $verify"

((failures == 0)) || { echo "upgrade-check: FAILED ($failures)"; exit 1; }
echo "upgrade 0~$version -> $version: $(wc -l <<<"$expected") files, the stale resource removed"
echo "upgrade-check: passed"
