#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A normal run in a desktop session writes nothing to stderr: start-up, a
# press of "Outro" and the end by "Sair". (Outside a session:
# outside_a_session.sh.)
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$window" o
e2e_key "$window" s
e2e_expect_exit 0 "s"
[ ! -s "$E2E_DIR/stderr" ] || fail "a normal run in a session wrote to stderr"
pass "a normal run in a session writes nothing to stderr"
