#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop ending the program: Alt+F4 through a window manager (which asks
# the window to close, as its close box does), and the signals a session
# sends on logout or a terminal on Ctrl+C. Each ends it with exit code 0.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

for signal in TERM INT; do
  e2e_start_program
  e2e_wait_window "$E2E_TITLE" >/dev/null
  kill -s "$signal" "$E2E_PID"
  e2e_expect_exit 0 "SIG$signal"
  pass "SIG$signal ends the program with exit code 0"
done

e2e_start_wm
e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
e2e_xdotool windowactivate --sync "$window"
# The manager acts on the window that has the keyboard's focus, which it
# gives once it has made the window the active one.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
e2e_until has_focus || fail "the window manager gave the program's window no focus"
xdotool key alt+F4
e2e_expect_exit 0 "Alt+F4"
pass "Alt+F4 through the window manager ends the program with exit code 0"
