#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A process that owns the accessibility bus's name (any process may, while
# no accessibility bus runs) and sends the program's watch of the screen
# readers what it likes: a storm of "on" signals leaves the program's memory
# as it was; signals of every wrong shape leave it running; an owner that
# holds every call without an answer leaves the window answering its keys
# and SIGTERM, each ending the program with exit code 0.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# A sanitizer build keeps freed memory aside for a while to catch its use;
# the memory it then holds would say nothing of the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"

owner_log="$E2E_DIR/owner.log"
mkfifo "$E2E_DIR/owner.in"
"${E2E_ORPHAN_GUARD[@]}" /usr/bin/python3 "$E2E_HERE/accessibility_bus_owner.py" "$owner_log" \
  <"$E2E_DIR/owner.in" >"$E2E_DIR/owner.out" 2>&1 &
owner_pid=$!
e2e_end_at_exit "$owner_pid"
exec 7>"$E2E_DIR/owner.in"

# The number of lines of the owner's log that match PATTERN (grep -E).
owner_lines() {
  local lines
  lines=$(grep -cE -- "$1" "$owner_log" 2>/dev/null) || true
  echo "${lines:-0}"
}

# Waits until the owner's log holds COUNT lines matching PATTERN, while the
# program and the owner run; WHAT says what is awaited.
owner_wait() {
  local pattern=$1 count=$2 what=$3
  for _ in $(seq $((E2E_WAIT * 20))); do
    [ "$(owner_lines "$pattern")" -ge "$count" ] && return 0
    if [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null; then
      e2e_wait_exit
      fail "$what: the program ended (exit code $E2E_RC)"
    fi
    kill -0 "$owner_pid" 2>/dev/null || fail "$what: the owner ended: $(cat "$E2E_DIR/owner.out")"
    sleep 0.05
  done
  fail "$what: the owner's log shows no \"$pattern\" number $count within ${E2E_WAIT}s"
}

# Tells the owner COMMAND and waits until it has sent what it asks.
owner_do() {
  local sent
  sent=$(owner_lines "^done $1\$")
  echo "$1" >&7
  owner_wait "^done $1\$" $((sent + 1)) "$1"
}

# The program's resident memory, in kB, as /proc tells it.
resident_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$E2E_PID/status"; }

owner_wait '^ready$' 1 "the owner taking the name"
e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")

# ---- A storm of "on": memory stays as it was ----
# A first storm brings the program's memory to where the handling of such
# signals keeps it; the second may add nothing to that.
owner_do "storm 1000"
owner_wait '^quiet$' 1 "after the first storm"
before=$(resident_kb)
owner_do "storm 10000"
owner_wait '^quiet$' 2 "after the storm of 10000"
after=$(resident_kb)
most_kb=4096
[ $((after - before)) -le "$most_kb" ] ||
  fail "10000 signals took the program's memory from ${before} kB to ${after} kB (at most ${most_kb} kB more)"
e2e_expect_running 0 "the storm"
pass "a storm of 10000 signals: memory from ${before} kB to ${after} kB, the program runs on"

# ---- Signals of every wrong shape ----
# The owner ends them with one of the right shape, which the program answers
# with a call; by then it has read all the others.
calls=$(owner_lines '^call GetAddress$')
owner_do malformed
owner_wait '^call GetAddress$' $((calls + 1)) "the right signal after the wrong ones"
e2e_expect_running 0.2 "signals of the wrong shapes"
pass "signals of the wrong shapes (sa{sb}as, sa{ss}as, sa{si}as, sa{iv}as, sa{sv}ai, ...): the program runs on"

# ---- An owner that answers nothing ----
# After TRIGGER ("on", or "reown": the name given up and taken again, after
# which the status is asked anew), ACTION ends the program while its call to
# the owner waits for an answer.
while_owner_holds_calls() {
  local trigger=$1 action=$2 held
  held=$(owner_lines '^held ')
  owner_do slow
  owner_do "$trigger"
  owner_wait '^held ' $((held + 1)) "the program's call to the owner after $trigger"
  if [ "$action" = SIGTERM ]; then
    kill -TERM "$E2E_PID"
  else
    e2e_key "$window" "$action"
  fi
  e2e_expect_exit 0 "$action while the owner holds the program's call after $trigger"
  owner_do prompt
  pass "$action while the owner holds the program's call after $trigger: the program ends with exit code 0"
}
while_owner_holds_calls on SIGTERM
for case in 'on s' 'reown SIGTERM' 'reown s'; do
  e2e_start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  read -r trigger action <<<"$case"
  while_owner_holds_calls "$trigger" "$action"
done
