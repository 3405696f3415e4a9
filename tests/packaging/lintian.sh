#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian, pedantic, on what sbuild made in the clean chroot (the .changes:
# both .deb files and the build's record) and on the source package: no
# error and no warning. The tags of lower severity it still prints are shown
# in the test's output; each false positive among them has an override that
# gives its reason, and an override whose tag no longer comes up is taken out.
#
#   lintian.sh OUT        OUT as sbuild.sh filled it
set -euo pipefail
out=${1:?the folder sbuild.sh filled}
source "$(dirname "$0")/qa_lib.sh"
changes=$(echo "$out"/build/lumevaw_*.changes)
dsc=$(echo "$out"/lumevaw_*.dsc)
[ -f "$changes" ] || fail "no .changes in $out/build"
[ -f "$dsc" ] || fail "no .dsc in $out"
# lintian says so when run as root; that is no finding about the package.
report=$(lintian --display-info --pedantic --show-overrides --fail-on error,warning "$changes" "$dsc" 2>&1) &&
  status=0 || status=$?
grep -v '^running with root privileges' <<<"$report" || true
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' <<<"$report"; then
  fail "lintian reports errors or warnings (status $status)"
fi
! grep -q ' unused-override ' <<<"$report" || fail "an override of lintian's is no longer used"
echo "ok - lintian --pedantic: no error, no warning and no unused override"
