#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Outside a desktop session (no runtime folder, no session bus: a bare X
# server, a remote X session, a script) the program still writes nothing,
# stderr included, and leaves nothing running. With a fresh HOME and the D-Bus launcher installed,
# through start-up, "Outro" and the end: HOME and the program's folder keep
# what they held, and strace, following every process the program starts,
# sees no process started, nothing made or written anywhere (the temporary
# folder included), and nothing left running once the program has ended.
E2E_SESSION_BUS=none
source "$(dirname "$0")/lib.sh" "$@"
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (package dbus-x11)"
e2e_start_xvfb

# What a script or a bare X server gives: no runtime folder, no session bus;
# HOME is the run's own, fresh.
unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS

presses=3
e2e_place_program
folder=$(realpath "$E2E_DIR/program")
trace="$E2E_DIR/trace"

home_before=$(e2e_folder_state "$HOME")
folder_before=$(e2e_folder_state "$folder")

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A binding of a socket makes its file.
e2e_start_traced_program %process,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,bind "$trace"
program_pid=$E2E_PID

window=$(e2e_wait_window "$E2E_TITLE")
e2e_press_times "$presses" "$window" o
e2e_key "$window" s
# The program is not strace's to wait for: strace ends only with the last
# process it follows.
program_ended() {
  [ ! -d "/proc/$program_pid" ] || [ "$(cut -d' ' -f3 "/proc/$program_pid/stat" 2>/dev/null)" = Z ]
}
e2e_until program_ended || fail "the program was still running ${E2E_WAIT}s after s"
E2E_PID=''
pass "start-up, $presses presses of o and s outside a session"

# Every process of the trace that still runs was left behind by the program:
# those that made a call traced, and those that were made (one may make none).
traced_pids() {
  awk '{ print $1 }' "$trace"
  sed -nE 's/^[0-9]+ +(clone|clone3|fork|vfork)\(.*\) = ([0-9]+)$/\2/p' "$trace"
}
left_running=()
for pid in $(traced_pids | sort -un); do
  [ "$pid" = "$program_pid" ] && continue
  kill -0 "$pid" 2>/dev/null && left_running+=("$pid") && e2e_end_at_exit "$pid"
done
[ ${#left_running[@]} -eq 0 ] ||
  fail "the program left running: $(for pid in "${left_running[@]}"; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)"
e2e_wait_strace || fail "strace still follows a process after the program ended"
[ "$E2E_RC" = 0 ] || fail "the program ended with exit code $E2E_RC"
pass "s ends the program with exit code 0, and nothing it started is left running"
[ ! -s "$E2E_DIR/stderr" ] || fail "a normal run outside a session wrote to stderr"
pass "a normal run outside a session writes nothing to stderr"

# The trace must have seen the picks, or it proves nothing.
picks=$(grep -cE "^$program_pid +open(at)?\(.*\"[^\"]*/LUMEVAW\.TXT\"" "$trace" || true)
[ "$picks" -ge $((presses + 1)) ] ||
  fail "strace saw $picks opens of LUMEVAW.TXT, expected at least $((presses + 1))"

started=$(grep -E '^[0-9]+ +execve\(' "$trace" | grep -v "^$program_pid " || true)
# The program's own process runs the guard that ends it with the test, then
# the program: any other program it runs is one it started.
started+=$(grep -E "^$program_pid +execve\(" "$trace" | grep -vE 'execve\("[^"]*/(setpriv|LUMEVAW\.EXE)"' || true)
[ -z "$started" ] || fail "the program started other programs:
$started"

# Made or written: a successful open for writing, a creation, a name changed
# or removed, a socket's file bound; a folder made, or one that would have
# been made had it not been there already.
writes=$(grep -E '^[0-9]+ +(open|openat|creat)\(' "$trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|creat\(' |
  grep -vE '= -1 |"/dev/(null|tty|pts/[0-9]+)"' || true)
writes+=$(grep -E '^[0-9]+ +(mkdir|mkdirat)\(' "$trace" | grep -E '= 0$|EEXIST' || true)
writes+=$(grep -E '^[0-9]+ +(rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat)\(' "$trace" |
  grep -E '= 0$' || true)
writes+=$(grep -E '^[0-9]+ +bind\(.*sun_path="/' "$trace" | grep -E '= 0$' || true)
[ -z "$writes" ] || fail "the program wrote:
$writes"
pass "strace saw no program started and nothing made or written anywhere"

[ "$(e2e_folder_state "$HOME")" = "$home_before" ] || fail "HOME changed: $(find "$HOME")"
[ "$(e2e_folder_state "$folder")" = "$folder_before" ] || fail "the program's folder changed"
pass "HOME and the program's folder keep what they held"
