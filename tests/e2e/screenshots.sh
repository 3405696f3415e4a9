#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's pictures of the main window showing a verse, at the
# normal size and scaled by 1.25 and 2, into docs/. Not a test: run it by hand
#   tests/e2e/screenshots.sh build/program/LUMEVAW.EXE data/LUMEVAW.TXT
source "$(dirname "$0")/lib.sh" "$@"
docs=$(realpath "$(dirname "$0")/../../docs")
mkdir -p "$docs"
e2e_start_xvfb

# scale : picture
shots=('1:main-window.png' '1.25:main-window-125.png' '2:main-window-200.png')
for entry in "${shots[@]}"; do
  scale=${entry%%:*} picture=${entry#*:}
  QT_SCALE_FACTOR=$scale e2e_start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  sleep 0.3  # the first paint
  import -window "$window" "$docs/$picture"
  echo "$docs/$picture: $(e2e_window_size "$window")"
  kill -TERM "$E2E_PID"
  e2e_expect_exit 0 "SIGTERM"
done
