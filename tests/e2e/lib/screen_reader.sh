# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The end-to-end harness's screen reader (sourced by lib.sh): what a blind
# user runs, the session's accessibility bus (at-spi2-core) and the Orca
# screen reader, on the test's private session bus. Orca's speech is kept
# from any speech server (with no sound a server stalls it); what it would
# say is read from its debug log. All of it ends, by PID, with the test.

E2E_ATSPI_PID=''
E2E_ORCA_PID=''
E2E_ORCA_LOG=''

# What Orca last did, should the test fail.
e2e_report_screen_reader() {
  [ -s "$E2E_ORCA_LOG" ] || return 0
  echo "--- the end of Orca's log, in short:" >&2
  grep -E 'OBJECT EVENT:|SPEECH OUTPUT|locusOfFocus:|event_string=|DEFAULT:|INFO:' "$E2E_ORCA_LOG" | tail -n 60 >&2
}

# Starts the session's accessibility bus, as a desktop session has it from
# its start, before any screen reader; ended with the test. Through it a test
# also reads the windows' accessible tree.
e2e_start_accessibility_bus() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "the accessibility bus needs the session bus"
  "${E2E_ORPHAN_GUARD[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$E2E_DIR/atspi.log" 2>&1 &
  E2E_ATSPI_PID=$!
  e2e_end_at_exit "$E2E_ATSPI_PID"
  e2e_until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "the accessibility bus did not come up"
}

# The first line of the text view of the program PID: the first text with
# text in the accessibility tree of its application, once it has one (read by
# the system's own Python, which has the bindings); fails after E2E_WAIT
# seconds. The accessibility bus must be up (e2e_start_accessibility_bus).
e2e_read_text_view() {
  timeout "$E2E_WAIT" /usr/bin/python3 - "$1" "$E2E_WAIT" <<'PY'
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
pid, wait = int(sys.argv[1]), float(sys.argv[2])
def texts(node, depth=0):
    if node is None or depth > 12:
        return
    if node.get_role() == Atspi.Role.TEXT:
        yield Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    for i in range(node.get_child_count()):
        yield from texts(node.get_child_at_index(i), depth + 1)
end = time.monotonic() + wait
while time.monotonic() < end:
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            for text in texts(app):
                if text.strip():
                    print(text.replace("\u2029", "\n").split("\n")[0])
                    sys.exit(0)
    time.sleep(0.2)
sys.exit("no text view with text")
PY
}

# Starts the accessibility bus and Orca, and waits until Orca listens; the program
# started afterwards (e2e_start_program) meets it as a user's program would.
e2e_start_screen_reader() {
  e2e_start_accessibility_bus
  e2e_start_orca
}

# Starts Orca on the accessibility bus, and waits until it listens.
e2e_start_orca() {
  mkdir -p "$E2E_DIR/orca"
  export SPEECHD_ADDRESS="unix_socket:$E2E_DIR/no-speech-server" SPEECHD_CMD=/bin/false
  E2E_ORCA_LOG="$E2E_DIR/orca.log"
  e2e_on_failure e2e_report_screen_reader
  "${E2E_ORPHAN_GUARD[@]}" /usr/bin/python3 "$E2E_HERE/orca_for_test.py" \
    "$E2E_DIR/orca" "$E2E_ORCA_LOG" >"$E2E_DIR/orca.out" 2>&1 &
  E2E_ORCA_PID=$!
  e2e_end_at_exit "$E2E_ORCA_PID"
  e2e_wait_line "$E2E_ORCA_LOG" 'ORCA: ATSPI registry initialized' "$E2E_ORCA_PID" \
    "Orca starting ($(tail -n 3 "$E2E_DIR/orca.out" 2>/dev/null))"
}

# What Orca has said so far, one utterance a line (its lines joined by
# blanks), each after its time of day and a tab.
e2e_orca_speech() {
  /usr/bin/python3 - "$E2E_ORCA_LOG" <<'PY'
import re, sys
log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
for m in re.finditer(r"^(\S+) - SPEECH OUTPUT: '(.*?)' ?\{", log, re.S | re.M):
    print(m.group(1) + "\t" + " ".join(part.strip() for part in m.group(2).split("\n")))
PY
}

# A mark to wait from: the number of utterances so far.
e2e_orca_mark() { e2e_orca_speech | wc -l; }

# The utterances since MARK, without their times.
e2e_orca_said_since() { e2e_orca_speech | tail -n +$(($1 + 1)) | cut -f2-; }

# Waits until Orca says, after MARK, an utterance matching PATTERN (grep -E)
# and prints it; WHAT says after what.
e2e_orca_wait_said() {
  local mark=$1 pattern=$2 what=$3 said=''
  if e2e_until --while "$E2E_ORCA_PID" e2e_orca_said_after "$mark" "$pattern"; then
    echo "$said"
    return 0
  fi
  ! e2e_ended "$E2E_ORCA_PID" || fail "$what: Orca ended"
  fail "$what: Orca did not say /$pattern/ within ${E2E_WAIT}s; it said:
$(e2e_orca_said_since "$mark")"
}
# Sets SAID to the first utterance after MARK that matches PATTERN. The match
# is made on the whole of what was said: grep -m1 at a pipe's end would leave
# early, and under pipefail the producer's SIGPIPE would turn a match into a
# miss.
e2e_orca_said_after() { said=$(grep -E -m1 -- "$2" <<<"$(e2e_orca_said_since "$1")"); }

# The object Orca last took for the one with the focus: [ROLE | NAME].
e2e_orca_focus() {
  grep -o 'locusOfFocus: \[[^]]*\]' "$E2E_ORCA_LOG" | tail -n1 | sed 's/^locusOfFocus: //'
}
