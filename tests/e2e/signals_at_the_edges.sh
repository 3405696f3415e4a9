#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signals the desktop sends around the edges of a run. SIGHUP (the session
# or the terminal ends) closes the main window as SIGTERM does; SIGTERM while
# the start-up warning is up ends the program in order; a SIGINT that the
# program was started with ignored (a background job) stays ignored. Each
# end is exit code 0.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

e2e_start_program
e2e_wait_window "$E2E_TITLE" >/dev/null
kill -HUP "$E2E_PID"
e2e_expect_exit 0 "SIGHUP"
pass "SIGHUP ends the program with exit code 0"

e2e_place_program --none
e2e_start_program
e2e_wait_window Aviso >/dev/null
kill -TERM "$E2E_PID"
e2e_expect_exit 0 "SIGTERM while the start-up warning is up"
pass "SIGTERM while the start-up warning is up ends the program with exit code 0"

# Started as a shell starts a background job: SIGINT ignored.
e2e_place_program
(cd "$E2E_DIR/program" && exec "${E2E_ORPHAN_GUARD[@]}" env --ignore-signal=INT ./LUMEVAW.EXE) \
  >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
E2E_PID=$!
e2e_wait_window "$E2E_TITLE" >/dev/null
kill -INT "$E2E_PID"
e2e_expect_running 1 "SIGINT inherited as ignored"
kill -TERM "$E2E_PID"
e2e_expect_exit 0 "SIGTERM after the ignored SIGINT"
pass "an inherited ignored SIGINT stays ignored; SIGTERM then ends the program with 0"
