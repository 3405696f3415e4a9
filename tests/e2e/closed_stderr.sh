#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started with stderr a pipe whose reader is gone, the program still comes
# up and ends with exit code 0: what it fails to write costs nothing.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# A FIFO opened at both ends, then its only reader closed: every write to
# the other end fails with EPIPE.
mkfifo "$E2E_DIR/pipe"
# shellcheck disable=SC2094  # both ends of the FIFO, on purpose
exec 7<>"$E2E_DIR/pipe" 8>"$E2E_DIR/pipe" 7<&-

e2e_place_program
# The toolkit's debug messages make sure that it writes to stderr early.
(cd "$E2E_DIR/program" && QT_LOGGING_RULES='qt.*.debug=true' exec "${E2E_ORPHAN_GUARD[@]}" \
  env --default-signal=INT,QUIT ./LUMEVAW.EXE) 2>&8 >"$E2E_DIR/stdout" </dev/null &
E2E_PID=$!
exec 8>&-
window=$(e2e_wait_window "$E2E_TITLE")
pass "with stderr a broken pipe the main window comes up"

e2e_key "$window" o
e2e_expect_running 0.2 "o with stderr a broken pipe"
e2e_key "$window" s
e2e_expect_exit 0 "s with stderr a broken pipe"
pass "o picks a verse, s ends the program with exit code 0"
