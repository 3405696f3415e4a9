#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without any display the program says so on stderr in its own words, and
# in them alone (none of the toolkit's account of its plugins before them),
# and ends with exit code 1, not with the toolkit's abort.
source "$(dirname "$0")/lib.sh" "$@"
unset DISPLAY

expected='^Application Error
Exception Exception in module LUMEVAW\.EXE at [0-9A-F]{8}\.
Nenhuma tela gráfica pôde ser aberta\.$'
for session in inside outside; do
  [ "$session" = outside ] && unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
  e2e_start_program
  e2e_wait_exit
  [ "$E2E_RC" = 1 ] || fail "$session a session: exit code $E2E_RC, expected 1"
  [[ "$(cat "$E2E_DIR/stderr")" =~ $expected ]] ||
    fail "$session a session: stderr is not the program's message alone"
  pass "no display, $session a session: exit code 1 and the program's message alone on stderr"
done
