#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "Outro" by its accelerator shows another verse in the text view and keeps
# the program running. The pick follows the time of day in hundredths of a
# second, so the same verse may come up again: a few presses, spaced in time,
# must change the text view at least once.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

text_view=$(e2e_rect text_view)
tries=8

e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
before=$(e2e_pixels "$window" "$text_view")
sleep 0.3
[ "$(e2e_pixels "$window" "$text_view")" = "$before" ] ||
  fail "the text view changes by itself: no press of a key could be judged"

for key in O o alt+o; do
  changed=''
  for _ in $(seq "$tries"); do
    e2e_key "$window" "$key"
    sleep 0.23
    after=$(e2e_pixels "$window" "$text_view")
    if [ "$after" != "$before" ]; then
      changed=yes
      break
    fi
  done
  [ -n "$changed" ] || fail "$key: the text view stayed the same over $tries presses"
  e2e_expect_running 0 "$key"
  before=$after
  pass "$key shows another verse and the program goes on"
done

e2e_key "$window" s
e2e_expect_exit 0 "s after another verse"
pass "s then ends the program with exit code 0"
