#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A verse file that opens but cannot be read: the standard error box, titled
# like the main window, comes up before the main window; once answered, the
# main window appears under its exact title.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

e2e_place_program --link /proc/self/mem
e2e_start_program
box=$(e2e_wait_window "$E2E_TITLE")
shown=$(e2e_visible_windows)
[ "$shown" = "$box" ] || fail "beside the error box other windows are shown: $shown"
[ "$(e2e_window_size "$box")" != "$(e2e_size main)" ] || fail "the first window has the main window's size"
pass "read failure: the error box comes first, alone"

e2e_key "$box" Return
e2e_wait_unmapped "$box"
window=$(e2e_wait_window "$E2E_TITLE")
[ "$window" != "$box" ] || fail "the error box came back instead of the main window"
[ "$(e2e_window_size "$window")" = "$(e2e_size main)" ] || fail "the main window is $(e2e_window_size "$window")"
name=$(xdotool getwindowname "$window")
[ "$name" = "$E2E_TITLE" ] || fail "the main window is named \"$name\""
pass "Return answers it; then the main window, named exactly \"$E2E_TITLE\""

e2e_key "$window" s
e2e_expect_exit 0 "s after the error box"
pass "s then ends the program with exit code 0"
