#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keys that end the program from its main window, right after start
# (the focus is on "Sair"), and Esc, which does not.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# key (xdotool name) : what it stands for
cases=(
  'Return:Enter on the focused "Sair"'
  'KP_Enter:keypad Enter on the focused "Sair"'
  'space:Space on the focused "Sair"'
  'S:the accelerator of "Sair", upper case'
  's:the accelerator of "Sair", lower case'
  'alt+s:Alt with the accelerator of "Sair"'
)
for entry in "${cases[@]}"; do
  key=${entry%%:*} what=${entry#*:}
  e2e_start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  e2e_key "$window" "$key"
  e2e_expect_exit 0 "$what"
  pass "$what ends the program with exit code 0"
done

e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$window" Escape
e2e_expect_running 1 "Esc"
e2e_is_shown "$window" || fail "Esc: the main window is no longer shown"
e2e_key "$window" S
e2e_expect_exit 0 "S after Esc"
pass "Esc leaves the program running; S then ends it with exit code 0"
