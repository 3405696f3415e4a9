#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# piuparts on the .deb that sbuild built, starting from a copy of the clean
# bookworm chroot that sbuild built it in: installed and purged, then
# installed at its previous version (from the repository previous_version.sh
# laid out), upgraded to this one and purged, with nothing left behind or
# broken on the way. Without a previous version (outside a git clone) the
# upgrade is left out, and the test says so.
#
#   piuparts.sh OUT CHROOT_TARBALL PREVIOUS_REPO WORK      OUT as sbuild.sh filled it
source "$(dirname "$0")/qa_lib.sh"
out=$(realpath "${1:?the folder sbuild.sh filled}")
chroot=$(realpath "${2:?the chroot tarball}")
repo=${3:?the repository of the previous version}
work=${4:?the folder for the chroot and log of piuparts}

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: piuparts sets up its chroots as root"
  exit 77
fi
deb=$(echo "$out"/build/lumevaw_*.deb)
[ -f "$deb" ] || fail "no .deb in $out/build"
version=$(dpkg-deb -f "$deb" Version)
rm -rf "$work"
mkdir -p "$work/base"
work=$(realpath "$work")
log=$work/piuparts.log
tar -C "$work/base" -xf "$chroot"

options=(-d bookworm -m "$(qa_mirror)" --existing-chroot="$work/base")
previous=''
if [ -s "$repo/Packages" ]; then
  repo=$(realpath "$repo")
  previous=$(sed -n 's/^Version: //p' "$repo/Packages")
  options+=(--bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./")
fi
piuparts "${options[@]}" "$deb" >"$log" 2>&1 && status=0 || status=$?
grep -E 'INFO: (PASS|FAIL)|ERROR|Unpacking lumevaw' "$log" | sed 's/^/  /' || true
[ "$status" -eq 0 ] || fail "piuparts ended with status $status (the whole log: $log)"
grep -q 'INFO: PASS: Installation and purging test\.' "$log" || fail "no install and purge test passed"
rm -rf "$work/base"
if [ -z "$previous" ]; then
  pass "piuparts: $(basename "$deb") installs and purges; no previous version to upgrade from (no git clone)"
  exit 0
fi
grep -qF "Unpacking lumevaw ($version) over ($previous)" "$log" ||
  fail "piuparts did not upgrade lumevaw from $previous to $version"
grep -q 'INFO: PASS: Installation, upgrade and purging tests\.' "$log" ||
  fail "no upgrade test passed"
pass "piuparts: $(basename "$deb") installs and purges, and upgrades from $previous"
