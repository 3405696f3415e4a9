#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A thousand termination signals while the loop is held up (a read of the
# verse file that waits, as on a stuck mount) neither hang the program nor
# kill it: once the read goes on, the main window closes and the program
# ends with exit code 0.
source "$(dirname "$0")/lib.sh" "$@"
faults=${LUMEVAW_FILE_FAULTS:?the library of file faults}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
e2e_start_xvfb

signals=1000
stall="$E2E_DIR/stall"
e2e_place_program
LD_PRELOAD=$faults LUMEVAW_FILE_FAULT=read-stalls LUMEVAW_FILE_FAULT_STALL=$stall e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")

: >"$stall"
e2e_key "$window" o
e2e_until test -e "$stall.reached" || fail "Outro did not reach the read of the verse file"
for ((i = 0; i < signals; i++)); do
  kill -TERM "$E2E_PID" 2>/dev/null || break
done
e2e_expect_running 0.2 "$signals SIGTERM while the loop is held up"
pass "$signals SIGTERM sent while the loop waits in a read"

rm "$stall"
e2e_expect_exit 0 "the held-up loop going on after $signals SIGTERM"
pass "once the read goes on, the program ends with exit code 0"
