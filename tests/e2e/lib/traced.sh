# shellcheck shell=bash disable=SC2034  # E2E_RC is for the scripts that source it
# SPDX-License-Identifier: MIT
# The end-to-end harness's traced runs (sourced by lib.sh): the program
# started under strace, which records the calls it makes, and the wait for
# strace to end with it.

STRACE_PID=''  # strace's own, while it runs

# Starts the placed program under strace, tracing the calls CALLS into the
# file TRACE, and sets E2E_PID to the program itself: the child of strace
# that runs LUMEVAW.EXE (strace forks others of its own to learn what the
# kernel offers); its windows carry its own PID. -y names the folder of a
# descriptor that an *at call is relative to, and --seccomp-bpf stops the
# program only at the calls traced. STRACE_PID is strace's own, ended with
# the run.
e2e_start_traced_program() {
  local calls=$1 trace=$2 folder child children
  folder=$(realpath "$E2E_DIR/program")
  (cd "$folder" && exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT strace -f --seccomp-bpf -qq -y -o "$trace" \
    -e trace="$calls" "${E2E_ORPHAN_GUARD[@]}" ./LUMEVAW.EXE) >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  STRACE_PID=$!
  e2e_end_at_exit "$STRACE_PID"
  for _ in $(seq $((E2E_WAIT * 20))); do
    children=()
    read -ra children 2>/dev/null <"/proc/$STRACE_PID/task/$STRACE_PID/children" || true
    for child in "${children[@]}"; do
      [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$folder/LUMEVAW.EXE" ] && E2E_PID=$child
    done
    [ -n "$E2E_PID" ] && return 0
    kill -0 "$STRACE_PID" 2>/dev/null || fail "strace ended: $(cat "$E2E_DIR/stderr")"
    sleep 0.05
  done
  fail "strace started no program"
}

e2e_strace_ended() { ! kill -0 "$STRACE_PID" 2>/dev/null; }

# Waits up to E2E_WAIT seconds for strace to end, which it does once every
# process it follows has ended: the program, and any the program started.
# Then sets E2E_RC to its exit code, which is the program's, and returns 0;
# returns 1 while strace still runs.
e2e_wait_strace() {
  e2e_until e2e_strace_ended || return 1
  E2E_RC=0
  wait "$STRACE_PID" || E2E_RC=$?
  e2e_forget "$STRACE_PID"
  STRACE_PID=''
  E2E_PID=''
}
