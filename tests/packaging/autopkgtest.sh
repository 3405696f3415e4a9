#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# autopkgtest, as Debian's CI runs it: the tests of debian/tests, from the
# source package, on the .deb that sbuild built, installed with its
# dependencies in a throw-away copy of the clean bookworm chroot
# (autopkgtest-virt-unshare). The chroot has no package lists of its own.
#
#   autopkgtest.sh OUT CHROOT_TARBALL RESULTS      OUT as sbuild.sh filled it
source "$(dirname "$0")/qa_lib.sh"
out=$(realpath "${1:?the folder sbuild.sh filled}")
chroot=$(realpath "${2:?the chroot tarball}")
results=${3:?the folder for the results}

deb=$(echo "$out"/build/lumevaw_*.deb)
dsc=$(echo "$out"/lumevaw_*.dsc)
{ [ -f "$deb" ] && [ -f "$dsc" ]; } || fail "no .deb or no .dsc in $out"
rm -rf "$results"
# lumevaw-biblias, built beside it, for the test of the Bibles' program.
bibles=$(echo "$out"/build/lumevaw-biblias_*.deb)
[ -f "$bibles" ] || fail "no lumevaw-biblias .deb in $out/build"
autopkgtest --setup-commands='apt-get update' -o "$results" "$deb" "$bibles" "$dsc" \
  -- unshare -t "$chroot" >"$results.log" 2>&1 && status=0 || status=$?
[ -f "$results/summary" ] || {
  tail -n 60 "$results.log" >&2
  fail "autopkgtest ended with status $status and no summary (the whole log: $results.log)"
}
sed 's/^/  /' "$results/summary"
[ "$status" -eq 0 ] || {
  tail -n 60 "$results.log" >&2
  fail "autopkgtest ended with status $status (the whole log: $results.log)"
}
grep -qx 'smoke *PASS' "$results/summary" || fail "the smoke test did not pass"
pass "autopkgtest: every test of debian/tests passes on $(basename "$deb")"
