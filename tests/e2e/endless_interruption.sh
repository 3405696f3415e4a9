#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A file system that interrupts every call on the verse file, as a stuck
# network or FUSE mount does, holds the program for a moment only: an open
# that never gets through is a verse file that cannot be opened (the warning
# "Aviso"), a read that never gets through an input/output error (the error
# box). Either way the program goes on, and a signal still ends it.
source "$(dirname "$0")/lib.sh" "$@"
faults=${LUMEVAW_FILE_FAULTS:?the library of file faults}
# A sanitizer build wants its runtime first among the libraries; this one
# only passes the calls on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
e2e_start_xvfb

# Prints the id of a window named NAME other than the main window WINDOW
# once one is shown.
other_window_named() {
  local name=$1 window=$2 id
  for _ in $(seq $((E2E_WAIT * 20))); do
    for id in $(e2e_windows_named "$name"); do
      [ "$id" != "$window" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  fail "no second window named \"$name\" within ${E2E_WAIT}s"
}

e2e_place_program
LD_PRELOAD=$faults LUMEVAW_FILE_FAULT=read-interrupted e2e_start_program
box=$(e2e_wait_window "$E2E_TITLE")
[ "$(e2e_window_size "$box")" != "$(e2e_size main)" ] || fail "the main window came up instead of the error box"
e2e_key "$box" Return
e2e_wait_unmapped "$box"
window=$(e2e_wait_window "$E2E_TITLE")
pass "reads interrupted for ever: the error box at start-up, then the main window"

e2e_key "$window" o
box=$(other_window_named "$E2E_TITLE" "$window")
e2e_key "$box" Return
e2e_wait_unmapped "$box"
kill -INT "$E2E_PID"
e2e_expect_exit 0 "SIGINT after an Outro whose reads were interrupted"
pass "Outro: the error box again; then SIGINT ends the program with exit code 0"

LD_PRELOAD=$faults LUMEVAW_FILE_FAULT=open-interrupted e2e_start_program
e2e_key "$(e2e_wait_window Aviso)" Return
window=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$window" o
warning=$(e2e_wait_window Aviso)
e2e_key "$warning" Return
e2e_wait_unmapped "$warning"
kill -TERM "$E2E_PID"
e2e_expect_exit 0 "SIGTERM after an Outro whose open was interrupted"
pass "opens interrupted for ever: the warning at start-up and at Outro; SIGTERM ends it with 0"
