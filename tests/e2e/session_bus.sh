#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every run has a session bus of its own: the program is connected to the
# private bus and to no other, nothing that the program started outlives it
# (a bus daemon of its own, were it left to start one), and a script that
# asks for no bus gets none.
here=$(dirname "$0")
source "$here/lib.sh" "$@"
e2e_start_xvfb

[ -S "$XDG_RUNTIME_DIR/bus" ] || fail "no private session bus at $XDG_RUNTIME_DIR/bus"
e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
seen=$(tr '\0' '\n' <"/proc/$E2E_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
[ "$seen" = "$DBUS_SESSION_BUS_ADDRESS" ] ||
  fail "the program's session bus is \"$seen\", not the private \"$DBUS_SESSION_BUS_ADDRESS\""

# The connections on the private bus, by the process that made each one.
bus_clients() {
  local name
  for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames | sed -n 's/.*string "\(:[^"]*\)".*/\1/p'); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      sed -n 's/.*uint32 //p'
  done
}
program_on_bus() { grep -qx "$E2E_PID" <<<"$(bus_clients)"; }
e2e_until program_on_bus || fail "the program is not connected to the private session bus"
pass "the program is connected to the run's own session bus"

# Whatever carries this run's folder in its environment was started by it.
started_here() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$E2E_BUS_PID" ] || [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    grep -qsF "$E2E_DIR" "$environ" && echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  return 0
}
e2e_key "$window" s
e2e_expect_exit 0 "s"
e2e_end_pid "$E2E_XVFB_PID"
E2E_XVFB_PID=''
sleep 0.3  # time for a process that the program left behind to show itself
left=$(started_here)
[ -z "$left" ] || fail "still running after the program ended:
$left"
pass "nothing that the program started outlives it"

# shellcheck disable=SC2016  # expanded by the inner shell
opted_out=$(E2E_SESSION_BUS=none bash -c 'source "$1/lib.sh" "$2" "$3"
  echo "${DBUS_SESSION_BUS_ADDRESS-unset} ${E2E_BUS_PID:-none} $([ -e "$XDG_RUNTIME_DIR/bus" ] && echo bus || echo no-bus)"' \
  _ "$here" "$E2E_PROGRAM" "$E2E_SAMPLE")
[ "$opted_out" = "unset none no-bus" ] || fail "E2E_SESSION_BUS=none gives: $opted_out"
pass "E2E_SESSION_BUS=none starts no bus and leaves none to the program"
