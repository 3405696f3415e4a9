#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program reads no command-line arguments, not even those the toolkit
# would take for itself: with any of them it shows the same window, in the
# same place, with the same name, class and look, on the X display it was
# given by the environment.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

button_row=$(e2e_rect button_row)

# What a person and the desktop see of the main window, apart from the verse.
appearance() {
  local window=$1
  xwininfo -id "$window" | grep -E '^ +(Absolute upper-left [XY]|Width|Height):'
  xprop -id "$window" WM_CLASS _NET_WM_NAME
  echo "buttons $(e2e_pixels "$window" "$button_row")"
}

e2e_start_program
expected=$(appearance "$(e2e_wait_window "$E2E_TITLE")")
kill -TERM "$E2E_PID"
e2e_expect_exit 0 "the run without arguments"

argument_sets=(
  '-platform offscreen'
  '-display :65000'
  '-style windows'
  '-reverse'
  '-qwindowtitle Other'
  '-qwindowgeometry 200x100+10+10'
  '-geometry 200x100+10+10'
  '-name other'
  '--help'
  '-nograb -sync'
)
for arguments in "${argument_sets[@]}"; do
  # shellcheck disable=SC2086  # each set splits into its words
  e2e_start_program $arguments
  window=$(e2e_wait_window "$E2E_TITLE") || fail "with $arguments: no main window on $DISPLAY"
  actual=$(appearance "$window")
  [ "$actual" = "$expected" ] ||
    fail "with $arguments the window differs:$(diff <(echo "$expected") <(echo "$actual") || true)"
  kill -TERM "$E2E_PID"
  e2e_expect_exit 0 "with $arguments"
  pass "$arguments has no effect"
done
