#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# piuparts on the .deb that sbuild built, in a clean bookworm chroot from
# this machine's apt sources: installed and purged, then installed at its
# previous version (from the repository previous_version.sh laid out),
# upgraded to this one and purged, with nothing left behind or broken on
# the way. piuparts' own base chroot is kept in the build folder and made
# anew once it is a week old.
#
#   piuparts.sh OUT PREVIOUS_REPO BASE_TARBALL      OUT as sbuild.sh filled it
source "$(dirname "$0")/qa_lib.sh"
out=$(realpath "${1:?the folder sbuild.sh filled}")
repo=$(realpath "${2:?the repository of the previous version}")
base=${3:?piuparts base chroot tarball}

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: piuparts sets up its chroots as root"
  exit 77
fi
deb=$(echo "$out"/build/lumevaw_*.deb)
[ -f "$deb" ] || fail "no .deb in $out/build"
version=$(dpkg-deb -f "$deb" Version)
previous=$(sed -n 's/^Version: //p' "$repo/Packages")
mkdir -p "$(dirname "$base")"
base=$(realpath "$base")
log=$base.log

options=(-d bookworm -m "$(qa_mirror)" --bindmount="$repo"
  --extra-repo="deb [trusted=yes] file://$repo ./")
if [ -s "$base" ] && [ -z "$(find "$base" -mtime +6)" ]; then
  options+=(-b "$base")
else
  options+=(-s "$base.partial")
fi
piuparts "${options[@]}" "$deb" >"$log" 2>&1 && status=0 || status=$?
grep -E 'INFO: (PASS|FAIL)|ERROR|Unpacking lumevaw' "$log" | sed 's/^/  /' || true
[ "$status" -eq 0 ] || fail "piuparts ended with status $status (the whole log: $log)"
[ ! -s "$base.partial" ] || mv "$base.partial" "$base"
grep -q 'INFO: PASS: Installation and purging test\.' "$log" || fail "no install and purge test passed"
grep -qF "Unpacking lumevaw ($version) over ($previous)" "$log" ||
  fail "piuparts did not upgrade lumevaw from $previous to $version"
grep -q 'INFO: PASS: Installation, upgrade and purging tests\.' "$log" ||
  fail "no upgrade test passed"
pass "piuparts: $(basename "$deb") installs and purges, and upgrades from $previous"
