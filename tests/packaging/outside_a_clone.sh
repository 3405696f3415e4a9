#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In a tree that is no git clone (a source tarball, an export) the previous
# version's test has no history to build from: it says it is skipped, with
# CTest's skip code, and leaves no repository of an earlier run behind.
#
#   outside_a_clone.sh SOURCE_DIR
source "$(dirname "$0")/qa_lib.sh"
source_dir=$(realpath "${1:?the source folder}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
qa_copy_tree "$source_dir" "$work/lumevaw"
[ ! -e "$work/lumevaw/.git" ] || fail "the copy of the tree holds .git"
mkdir -p "$work/cache/repo" && : >"$work/cache/repo/Packages"
# No repository above the copy may be taken for its own.
export GIT_CEILING_DIRECTORIES=$work
status=0
report=$(bash "$(dirname "$0")/previous_version.sh" "$work/lumevaw" "$work/no-chroot.tar" "$work/cache" 2>&1) ||
  status=$?
[ "$status" -eq 77 ] || fail "previous_version.sh outside a clone: exit code $status, not 77: $report"
[[ "$report" == SKIP:* ]] || fail "previous_version.sh outside a clone does not say it is skipped: $report"
[ ! -e "$work/cache/repo" ] || fail "an earlier run's repository of the previous version is left for piuparts"
pass "outside a git clone the previous version is skipped (exit code 77): $report"
