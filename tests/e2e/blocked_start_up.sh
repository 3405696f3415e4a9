#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A start-up that waits on something that never answers still ends on a
# termination signal, at once and with exit code 0: a display that takes the
# connection and never replies (SIGTERM), and a font configuration file that
# is a FIFO nobody writes to (SIGINT).
source "$(dirname "$0")/lib.sh" "$@"

# Expects the program to have ended within a second, with exit code 0.
expect_quick_exit() {
  local what=$1
  for _ in $(seq 20); do
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      e2e_expect_exit 0 "$what"
      return 0
    fi
    sleep 0.05
  done
  fail "$what: the program was still running a second after the signal"
}

# An X server that says nothing: it listens on the port of the first free
# display number from 100 on, accepts one client, and never answers it.
accepted="$E2E_DIR/accepted"
"${E2E_ORPHAN_GUARD[@]}" python3 - "$E2E_DIR/silent-display" "$accepted" <<'PY' &
import socket, sys, time
server = socket.socket()
for number in range(100, 1000):
    try:
        server.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
server.listen(1)
with open(sys.argv[1], "w") as out:
    out.write(f"{number}\n")
client, _ = server.accept()
open(sys.argv[2], "w").close()
time.sleep(600)
PY
e2e_end_at_exit $!
e2e_until test -s "$E2E_DIR/silent-display" || fail "the silent display did not come up"
DISPLAY="127.0.0.1:$(cat "$E2E_DIR/silent-display")" e2e_start_program
e2e_until test -e "$accepted" || fail "the program did not connect to the silent display"
kill -TERM "$E2E_PID"
expect_quick_exit "SIGTERM while the display does not answer"
pass "SIGTERM ends the program at once, exit code 0, while its display does not answer"

e2e_start_xvfb
mkfifo "$E2E_DIR/fonts.conf"
FONTCONFIG_FILE="$E2E_DIR/fonts.conf" e2e_start_program
waits_on_fifo() { [ "$(cat "/proc/$E2E_PID/wchan" 2>/dev/null)" = wait_for_partner ]; }
e2e_until waits_on_fifo || fail "the program did not come to open its FIFO font configuration"
kill -INT "$E2E_PID"
expect_quick_exit "SIGINT while the font configuration does not answer"
pass "SIGINT ends the program at once, exit code 0, while its font configuration does not answer"
