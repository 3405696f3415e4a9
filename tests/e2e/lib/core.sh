# shellcheck shell=bash disable=SC2034  # its variables are for the scripts that source it
# SPDX-License-Identifier: MIT
# The end-to-end harness's core (sourced by lib.sh): the run's arguments and
# their defaults, its folder and environment, the processes it ends when the
# script exits, the session bus, the X server and the window manager, and
# the program placed in its folder, started and awaited.

E2E_TREE=$(realpath "$E2E_HERE/../..")  # the source tree
E2E_PROGRAM=$(realpath -m "${1:-$E2E_TREE/build/program/LUMEVAW.EXE}")
E2E_SAMPLE=$(realpath -m "${2:-$E2E_TREE/data/LUMEVAW.TXT}")
# The library of file faults of the hardening tests, when ctest names none:
# the one built beside the program (BUILD/program/, BUILD/tests/e2e/).
if [ -z "${LUMEVAW_FILE_FAULTS:-}" ] &&
  [ -f "${E2E_PROGRAM%/*}/../tests/e2e/liblumevaw_file_faults.so" ]; then
  LUMEVAW_FILE_FAULTS=$(realpath "${E2E_PROGRAM%/*}/../tests/e2e/liblumevaw_file_faults.so")
fi
E2E_TITLE='Lumeva For Windows'
E2E_WAIT=${E2E_WAIT:-15}  # seconds allowed for any one thing to happen
E2E_SCREEN_W=1024  # the private X server's screen
E2E_SCREEN_H=768

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lumevaw-e2e.XXXXXX")
E2E_XVFB_PID=''
E2E_WM_PID=''
E2E_BUS_PID=''
E2E_PID=''  # the program
E2E_RC=''   # its exit code, once it has ended
E2E_SESSION_BUS=${E2E_SESSION_BUS:-private}  # or none

# The program sees only what a plain desktop session would give it.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE WAYLAND_DISPLAY
unset DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export LC_ALL=C.UTF-8
export HOME="$E2E_DIR/home"
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_DIR/stderr" ]; then
    echo "--- the program's stderr:" >&2
    cat "$E2E_DIR/stderr" >&2
  fi
  exit 1
}

pass() { echo "ok - $*"; }


# ---- The processes the run ends ----
# Every process the harness or a script starts beside the program is named
# here once, and ended by its PID when the script exits, the last started
# first; the program itself (E2E_PID) goes before all of them. A script that
# ends one earlier (e2e_end_pid) or waits for its end (e2e_forget) takes it
# off, so that no PID is signalled after the system may have given it to
# another process.
E2E_TO_END=()
E2E_FAILURE_REPORTS=()  # functions that tell more when the test fails
E2E_EXIT_STEPS=()       # functions that end what a test cannot list by PID

# Ends process PID at the script's exit.
e2e_end_at_exit() { E2E_TO_END+=("$@"); }

# Takes PID off the processes to end: it has ended and been waited for.
e2e_forget() {
  local pid kept=()
  for pid in "${E2E_TO_END[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  E2E_TO_END=("${kept[@]}")
}

# Runs FUNCTION when the test fails, before anything is ended: what it prints
# explains the failure.
e2e_on_failure() { E2E_FAILURE_REPORTS+=("$1"); }

# Runs FUNCTION as the test ends, pass or fail, before the listed processes
# are ended: for what a test can find only then (what a session it started
# started in turn).
e2e_at_exit() { E2E_EXIT_STEPS+=("$1"); }

# Ends a process we started: SIGTERM, then SIGKILL if it lingers.
e2e_end_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  e2e_forget "$pid"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local status=$? report step i pids
  set +e
  if [ "$status" != 0 ]; then
    for report in "${E2E_FAILURE_REPORTS[@]}"; do "$report"; done
  fi
  for step in "${E2E_EXIT_STEPS[@]}"; do "$step"; done
  e2e_end_pid "$E2E_PID"
  pids=("${E2E_TO_END[@]}")
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do e2e_end_pid "${pids[i]}"; done
  rm -rf "$E2E_DIR"
  exit "$status"
}
trap e2e_cleanup EXIT
# Should this script itself be killed (a timeout), what it started goes too.
E2E_ORPHAN_GUARD=(setpriv --pdeathsig TERM)
trap 'exit 130' INT
trap 'exit 143' TERM

[ -f "$E2E_PROGRAM" ] || fail "no program at $E2E_PROGRAM"
[ -f "$E2E_SAMPLE" ] || fail "no sample verse file at $E2E_SAMPLE"

# Runs the command every 50 ms until it succeeds, for up to E2E_WAIT seconds;
# returns whether it did. With --while PID it gives up as soon as process
# PID has ended:  e2e_until [--while PID] COMMAND...
e2e_until() {
  local pid=''
  if [ "$1" = --while ]; then
    pid=$2
    shift 2
  fi
  for _ in $(seq $((E2E_WAIT * 20))); do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Whether process PID has ended.
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

# Why a wait while process PID ran was in vain.
e2e_why_not() {
  if e2e_ended "$1"; then echo "the process ended"; else echo "not within ${E2E_WAIT}s"; fi
}

# Waits until FILE holds a line matching PATTERN (grep -E), while process
# PID runs; WHAT says what is awaited.
e2e_wait_line() {
  local file=$1 pattern=$2 pid=$3 what=$4
  e2e_until --while "$pid" grep -qE -- "$pattern" "$file" 2>/dev/null || fail "$what: $(e2e_why_not "$pid")"
}

# ---- The session ----
# A private session bus, where the desktop's own would be. Without any, the
# toolkit's D-Bus library may start a bus daemon of its own (dbus-x11's
# autolaunch) that outlives the program, and whatever waits for all of the
# program's processes (strace -f) then waits for ever; with the caller's bus,
# the test would depend on the caller's session.
e2e_start_session_bus() {
  local address_file="$E2E_DIR/bus-address"
  : >"$address_file"
  "${E2E_ORPHAN_GUARD[@]}" dbus-daemon --session --nofork --nopidfile \
    --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=3 3>"$address_file" \
    </dev/null >"$E2E_DIR/bus.log" 2>&1 &
  E2E_BUS_PID=$!
  e2e_end_at_exit "$E2E_BUS_PID"
  e2e_until --while "$E2E_BUS_PID" test -s "$address_file" ||
    fail "the session bus did not report its address ($(e2e_why_not "$E2E_BUS_PID")): $(cat "$E2E_DIR/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
}
case "$E2E_SESSION_BUS" in
  private) e2e_start_session_bus ;;
  none) ;;
  *) fail "E2E_SESSION_BUS is private or none, not $E2E_SESSION_BUS" ;;
esac

# A private X server on the first free display number; the server itself
# claims the number and reports it once it accepts clients. It must not reset
# when its last client leaves: while it resets it refuses new ones.
e2e_start_xvfb() {
  local fd_file="$E2E_DIR/display"
  : >"$fd_file"
  "${E2E_ORPHAN_GUARD[@]}" Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -nolisten tcp -noreset 3>"$fd_file" \
    >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  e2e_end_at_exit "$E2E_XVFB_PID"
  e2e_until --while "$E2E_XVFB_PID" grep -q '^[0-9]\+$' "$fd_file" ||
    fail "Xvfb did not report a display ($(e2e_why_not "$E2E_XVFB_PID")): $(cat "$E2E_DIR/xvfb.log")"
  DISPLAY=":$(head -n1 "$fd_file")"
  export DISPLAY
  xdpyinfo >/dev/null 2>&1 || fail "X server on $DISPLAY does not answer"
}

# A window manager, for what only a window manager does (Alt+F4).
e2e_start_wm() {
  "${E2E_ORPHAN_GUARD[@]}" openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_end_at_exit "$E2E_WM_PID"
  e2e_until --while "$E2E_WM_PID" e2e_wm_up ||
    fail "the window manager did not come up ($(e2e_why_not "$E2E_WM_PID")): $(cat "$E2E_DIR/wm.log")"
}
# Up once it names what it supports: a program that comes up before that
# takes the manager for one that tells no frame sizes.
e2e_wm_up() { grep -q _NET_FRAME_EXTENTS <<<"$(xprop -root _NET_SUPPORTED 2>/dev/null)"; }

# ---- The program ----
# Lays out the program's folder: the program and, beside it, LUMEVAW.TXT as
#   e2e_place_program                 the sample verse file
#   e2e_place_program --verses FILE   a copy of FILE
#   e2e_place_program --none          no verse file
#   e2e_place_program --link TARGET   a symbolic link to TARGET
e2e_place_program() {
  local folder="$E2E_DIR/program"
  mkdir -p "$folder"
  cp "$E2E_PROGRAM" "$folder/LUMEVAW.EXE"
  rm -f "$folder/LUMEVAW.TXT"
  case "${1:-}" in
    '') cp "$E2E_SAMPLE" "$folder/LUMEVAW.TXT" ;;
    --verses) cp "$2" "$folder/LUMEVAW.TXT" ;;
    --none) ;;
    --link) ln -s "$2" "$folder/LUMEVAW.TXT" ;;
    *) fail "e2e_place_program: unknown choice $1" ;;
  esac
}

# Starts the program in the background with the given arguments.
e2e_start_program() {
  [ -z "$E2E_PID" ] || fail "the program is already running"
  [ -x "$E2E_DIR/program/LUMEVAW.EXE" ] || e2e_place_program ''
  E2E_RC=''
  # Started as from a terminal: a background job of a script would otherwise
  # begin with SIGINT ignored.
  (cd "$E2E_DIR/program" && exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT ./LUMEVAW.EXE "$@") \
    >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  E2E_PID=$!
}

# Waits for the program to end and sets E2E_RC to its exit code.
e2e_wait_exit() {
  e2e_until e2e_ended "$E2E_PID" || fail "the program was still running ${E2E_WAIT}s later"
  E2E_RC=0
  wait "$E2E_PID" || E2E_RC=$?
  E2E_PID=''
}

# Expects the program to end with exit code CODE.
e2e_expect_exit() {
  local code=$1 what=$2
  e2e_wait_exit
  [ "$E2E_RC" = "$code" ] || fail "$what: exit code $E2E_RC, expected $code"
}

# Expects the program to be running still, SECONDS after now.
e2e_expect_running() {
  local seconds=$1 what=$2
  sleep "$seconds"
  kill -0 "$E2E_PID" 2>/dev/null || {
    e2e_wait_exit
    fail "$what: the program ended (exit code $E2E_RC)"
  }
}

# Everything of folder DIR that a write would change: names, kinds, sizes,
# times of modification, inodes, and the bytes of each file.
e2e_folder_state() {
  (cd "$1" && find . -printf '%p %y %s %T@ %i\n' | sort && find . -type f -exec md5sum {} + | sort)
}
