#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian on what dpkg-buildpackage made (the .changes: both .deb files and
# the build's record): no error and no warning. The tags of lower severity it
# still prints are shown in the test's output.
#
#   lintian.sh OUT
set -euo pipefail
out=${1:?the folder make_packages.sh filled}
changes=$(echo "$out"/debian/lumevaw_*.changes)
[ -f "$changes" ] || { echo "FAIL: no .changes in $out/debian" >&2; exit 1; }
# lintian says so when run as root; that is no finding about the package.
report=$(lintian --display-info --pedantic --fail-on error,warning "$changes" 2>&1) && status=0 || status=$?
grep -v '^running with root privileges' <<<"$report" || true
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings (status $status)" >&2
  exit 1
fi
echo "ok - lintian: no error and no warning"
