# shellcheck shell=bash disable=SC2034  # its variables are for the scripts that source it
# Shared by the end-to-end tests. Each test gets a private X server, a scratch
# folder with its own copy of the program beside the verse file it chooses,
# and a way to wait for windows, send keys and collect the exit code.
# Everything started here is ended by its PID when the test script exits,
# whether it passed or not.
#
# A test script is run as:  script.sh PROGRAM SAMPLE_VERSE_FILE
# and sources this file first:  source "$(dirname "$0")/lib.sh" "$@"

set -euo pipefail

E2E_PROGRAM=$(realpath "${1:?the built program}")
E2E_SAMPLE=$(realpath "${2:?the sample verse file}")
E2E_TITLE='Lumeva For Windows'
E2E_WAIT=${E2E_WAIT:-15}  # seconds allowed for any one thing to happen

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lumevaw-e2e.XXXXXX")
E2E_XVFB_PID=''
E2E_WM_PID=''
E2E_PID=''  # the program
E2E_RC=''   # its exit code, once it has ended

# The program sees only what a plain desktop session would give it.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_DIR/stderr" ]; then
    echo "--- the program's stderr:" >&2
    cat "$E2E_DIR/stderr" >&2
  fi
  exit 1
}

pass() { echo "ok - $*"; }

# Ends a process we started: SIGTERM, then SIGKILL if it lingers.
e2e_end_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local status=$?
  set +e
  e2e_end_pid "$E2E_PID"
  e2e_end_pid "$E2E_WM_PID"
  e2e_end_pid "$E2E_XVFB_PID"
  rm -rf "$E2E_DIR"
  exit "$status"
}
trap e2e_cleanup EXIT
# Should this script itself be killed (a timeout), what it started goes too.
E2E_ORPHAN_GUARD=(setpriv --pdeathsig TERM)
trap 'exit 130' INT
trap 'exit 143' TERM

# A private X server on the first free display number; the server itself
# claims the number and reports it once it accepts clients. It must not reset
# when its last client leaves: while it resets it refuses new ones.
e2e_start_xvfb() {
  local fd_file="$E2E_DIR/display"
  : >"$fd_file"
  "${E2E_ORPHAN_GUARD[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fd_file" \
    >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq $((E2E_WAIT * 20))); do
    if grep -q '^[0-9]\+$' "$fd_file"; then
      DISPLAY=":$(head -n1 "$fd_file")"
      export DISPLAY
      xdpyinfo >/dev/null 2>&1 || fail "X server on $DISPLAY does not answer"
      return 0
    fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$E2E_DIR/xvfb.log")"
    sleep 0.05
  done
  fail "Xvfb did not report a display"
}

# A window manager, for what only a window manager does (Alt+F4).
e2e_start_wm() {
  "${E2E_ORPHAN_GUARD[@]}" openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq $((E2E_WAIT * 20))); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$E2E_WM_PID" 2>/dev/null || fail "the window manager ended: $(cat "$E2E_DIR/wm.log")"
    sleep 0.05
  done
  fail "the window manager did not come up"
}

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

# Prints the ids of the program's mapped windows, one a line (none: nothing).
e2e_visible_windows() {
  xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null || true
}

# Waits for a mapped window of the program whose name is exactly NAME and
# prints its id.
e2e_wait_window() {
  local name=$1 id
  id=$(timeout "$E2E_WAIT" xdotool search --sync --all --onlyvisible \
    --pid "$E2E_PID" --name "^${name}\$" 2>/dev/null | head -n1) || true
  [ -n "$id" ] || fail "no window named \"$name\" appeared within ${E2E_WAIT}s"
  echo "$id"
}

# Whether window ID of the program is mapped.
e2e_is_shown() {
  local shown
  shown=$(e2e_visible_windows)
  grep -qx "$1" <<<"$shown"
}

# Waits until window ID is no longer mapped.
e2e_wait_unmapped() {
  local id=$1
  for _ in $(seq $((E2E_WAIT * 20))); do
    e2e_is_shown "$id" || return 0
    sleep 0.05
  done
  fail "window $id is still shown after ${E2E_WAIT}s"
}

# Prints a window's size as WIDTHxHEIGHT.
e2e_window_size() {
  xwininfo -id "$1" | awk '/^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print w "x" h }'
}

# Gives window ID the keyboard focus, then types the keys (xdotool names).
e2e_key() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id"
  xdotool key "$@"
}

# Waits for the program to end and sets E2E_RC to its exit code.
e2e_wait_exit() {
  for _ in $(seq $((E2E_WAIT * 20))); do
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      E2E_RC=0
      wait "$E2E_PID" || E2E_RC=$?
      E2E_PID=''
      return 0
    fi
    sleep 0.05
  done
  fail "the program was still running ${E2E_WAIT}s later"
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

# Prints a checksum of the pixels of a rectangle of a window:
#   e2e_pixels ID WIDTHxHEIGHT+X+Y
e2e_pixels() {
  import -window "$1" -crop "$2" rgb:- | md5sum | cut -d' ' -f1
}
