#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without any display the program says so on stderr in its own words and
# ends with exit code 1, not with the toolkit's abort.
source "$(dirname "$0")/lib.sh" "$@"
unset DISPLAY

e2e_start_program
e2e_wait_exit
[ "$E2E_RC" = 1 ] || fail "exit code $E2E_RC, expected 1"
grep -q 'Application Error' "$E2E_DIR/stderr" || fail 'stderr lacks "Application Error"'
pass "no display: exit code 1 and \"Application Error\" on stderr"
