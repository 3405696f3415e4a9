#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a verse file the warning "Aviso" comes up before the main window;
# once answered, the main window appears. "Outro" warns again while the file
# is missing, and shows a verse once the file is back.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

text_view=$(e2e_rect text_view)

for answer in Return Escape; do
  e2e_place_program --none
  e2e_start_program
  warning=$(e2e_wait_window Aviso)
  shown=$(e2e_visible_windows)
  [ "$shown" = "$warning" ] || fail "beside the warning other windows are shown: $shown"
  e2e_key "$warning" "$answer"
  e2e_wait_unmapped "$warning"
  window=$(e2e_wait_window "$E2E_TITLE")
  [ "$(e2e_window_size "$window")" = "$(e2e_size main)" ] || fail "the main window is $(e2e_window_size "$window")"
  pass "missing verse file: \"Aviso\" first, $answer answers it, then the main window"
  kill -TERM "$E2E_PID"
  e2e_expect_exit 0 "SIGTERM after the warning"
done

e2e_place_program --none
e2e_start_program
e2e_key "$(e2e_wait_window Aviso)" Return
window=$(e2e_wait_window "$E2E_TITLE")
empty=$(e2e_pixels "$window" "$text_view")

e2e_key "$window" o
warning=$(e2e_wait_window Aviso)
# The box belongs to the program's hidden window, as the About dialog does.
leader=$(xprop -id "$window" WM_CLIENT_LEADER | sed -n 's/.*window id # //p')
{ [ -n "$leader" ] && [ "$(xprop -id "$warning" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')" = "$leader" ]; } ||
  fail "the warning is not owned by the program's hidden window ${leader:-(none)}: $(xprop -id "$warning" WM_TRANSIENT_FOR)"
e2e_key "$warning" Return
e2e_wait_unmapped "$warning"
e2e_expect_running 0 "o with the verse file missing"
[ "$(e2e_pixels "$window" "$text_view")" = "$empty" ] || fail "the text view changed without a verse file"
pass "o with the verse file still missing warns again and shows nothing new"

cp "$E2E_SAMPLE" "$E2E_DIR/program/LUMEVAW.TXT"
e2e_key "$window" o
sleep 0.3
[ -z "$(xdotool search --onlyvisible --pid "$E2E_PID" --all --name '^Aviso$' 2>/dev/null)" ] ||
  fail "o warned although the verse file is back"
[ "$(e2e_pixels "$window" "$text_view")" != "$empty" ] || fail "o showed no verse once the file was back"
pass "o shows a verse once the verse file is back"

e2e_key "$window" s
e2e_expect_exit 0 "s"
