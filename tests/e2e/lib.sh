# shellcheck shell=bash disable=SC2034  # its variables are for the scripts that source it
# SPDX-License-Identifier: MIT
# Shared by the end-to-end tests. Each test gets a private X server, a private
# session bus, its own HOME, a scratch folder with its own copy of the program
# beside the verse file it chooses, and a way to wait for windows, send keys
# and collect the exit code. Every wait has a limit (E2E_WAIT seconds).
# Everything started here is ended by its PID when the test script exits,
# whether it passed or not.
#
# A test script is run as:  script.sh PROGRAM SAMPLE_VERSE_FILE
# and sources this file first:  source "$(dirname "$0")/lib.sh" "$@"
#
# A script that runs the program as outside a desktop session, with no
# session bus at all, says so before sourcing this file:
#   E2E_SESSION_BUS=none
#   source "$(dirname "$0")/lib.sh" "$@"
# No bus is started then, and DBUS_SESSION_BUS_ADDRESS is unset.

set -euo pipefail

E2E_PROGRAM=$(realpath "${1:?the built program}")
E2E_SAMPLE=$(realpath "${2:?the sample verse file}")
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
  e2e_end_pid "$E2E_BUS_PID"
  rm -rf "$E2E_DIR"
  exit "$status"
}
trap e2e_cleanup EXIT
# Should this script itself be killed (a timeout), what it started goes too.
E2E_ORPHAN_GUARD=(setpriv --pdeathsig TERM)
trap 'exit 130' INT
trap 'exit 143' TERM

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
  for _ in $(seq $((E2E_WAIT * 20))); do
    if [ -s "$address_file" ]; then
      DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$address_file")
      export DBUS_SESSION_BUS_ADDRESS
      return 0
    fi
    kill -0 "$E2E_BUS_PID" 2>/dev/null || fail "the session bus ended: $(cat "$E2E_DIR/bus.log")"
    sleep 0.05
  done
  fail "the session bus did not report its address"
}
case "$E2E_SESSION_BUS" in
  private) e2e_start_session_bus ;;
  none) ;;
  *) fail "E2E_SESSION_BUS is private or none, not $E2E_SESSION_BUS" ;;
esac

# xdotool with a limit: its --sync waits for what it asked for, and with no
# limit for ever should that never come.
e2e_xdotool() {
  timeout "$E2E_WAIT" xdotool "$@" || fail "xdotool $* did not finish within ${E2E_WAIT}s"
}

# A private X server on the first free display number; the server itself
# claims the number and reports it once it accepts clients. It must not reset
# when its last client leaves: while it resets it refuses new ones.
e2e_start_xvfb() {
  local fd_file="$E2E_DIR/display"
  : >"$fd_file"
  "${E2E_ORPHAN_GUARD[@]}" Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -nolisten tcp -noreset 3>"$fd_file" \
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
    # Up once it names what it supports: a program that comes up before
    # that takes the manager for one that tells no frame sizes.
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_FRAME_EXTENTS && return 0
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

# Starts the placed program under strace, tracing the calls CALLS into the
# file TRACE, and sets E2E_PID to the program itself: the child of strace
# that runs LUMEVAW.EXE (strace forks others of its own to learn what the
# kernel offers); its windows carry its own PID. -y names the folder of a
# descriptor that an *at call is relative to, and --seccomp-bpf stops the
# program only at the calls traced. STRACE_PID is strace's own; a script
# ends it in its own clean-up.
e2e_start_traced_program() {
  local calls=$1 trace=$2 folder child children
  folder=$(realpath "$E2E_DIR/program")
  (cd "$folder" && exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT strace -f --seccomp-bpf -qq -y -o "$trace" \
    -e trace="$calls" "${E2E_ORPHAN_GUARD[@]}" ./LUMEVAW.EXE) >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  STRACE_PID=$!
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

# Everything of folder DIR that a write would change: names, kinds, sizes,
# times of modification, inodes, and the bytes of each file.
e2e_folder_state() {
  (cd "$1" && find . -printf '%p %y %s %T@ %i\n' | sort && find . -type f -exec md5sum {} + | sort)
}

# Presses KEY COUNT times in window ID, a tenth of a second apart, and
# expects the program still running afterwards.
e2e_press_times() {
  local count=$1 id=$2 key=$3
  for _ in $(seq "$count"); do
    e2e_key "$id" "$key"
    sleep 0.1
  done
  e2e_expect_running 0 "after $count presses of $key"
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

# Waits until window ID is no longer mapped; WHAT, if given, says what
# should have hidden it.
e2e_wait_unmapped() {
  local id=$1 what=${2:-}
  for _ in $(seq $((E2E_WAIT * 20))); do
    e2e_is_shown "$id" || return 0
    sleep 0.05
  done
  fail "${what:+$what: }window $id is still shown after ${E2E_WAIT}s"
}

# Prints a window's size as WIDTHxHEIGHT.
e2e_window_size() {
  xwininfo -id "$1" | awk '/^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print w "x" h }'
}

# Runs the command every 50 ms until it succeeds, for up to E2E_WAIT seconds;
# returns whether it did.
e2e_until() {
  for _ in $(seq $((E2E_WAIT * 20))); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# Prints the program's mapped windows named exactly NAME, one id a line.
e2e_windows_named() {
  xdotool search --all --onlyvisible --pid "$E2E_PID" --name "^$1\$" 2>/dev/null || true
}

# Prints where a window is on the screen: X Y WIDTH HEIGHT, its inside
# (the frame of a window manager not included).
e2e_placement() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
         /^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print x, y, w, h }'
}

# Clicks the first button at X,Y within window ID. xdotool waits for the
# pointer to move, and waits in vain when it is there already.
e2e_click() {
  local id=$1 x=$2 y=$3 wx wy
  read -r wx wy _ _ < <(e2e_placement "$id")
  if [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$((wx + x)) y:$((wy + y))" ]; then
    xdotool click 1
  else
    e2e_xdotool mousemove --sync --window "$id" "$x" "$y" click 1
  fi
}

# Whether window ABOVE lies over window BELOW among the root's children,
# which xwininfo lists from the top down. Under a window manager those are
# its frames: use e2e_wm_stacked_over there.
e2e_stacked_over() {
  xwininfo -root -children | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
    $1 == a { pa = NR } $1 == b { pb = NR } END { exit !(pa && pb && pa < pb) }'
}

# The window manager's view (e2e_start_wm): whether window ABOVE is stacked
# over window BELOW, the id of the active window as 0x..., whether window ID
# is the active one, and waiting until it is.
e2e_wm_stacked_over() {
  xprop -root -notype _NET_CLIENT_LIST_STACKING | tr -d ',' |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
      { for (i = 1; i <= NF; i++) { if ($i == a) pa = i; if ($i == b) pb = i } }
      END { exit !(pa && pb && pa > pb) }'  # listed from the bottom up
}
e2e_active_window() {
  xprop -root -notype _NET_ACTIVE_WINDOW | awk '{ print $NF }'
}
e2e_is_active() {
  [ "$(e2e_active_window)" = "$(printf '0x%x' "$1")" ]
}
e2e_wait_active() {
  local id=$1 what=$2
  e2e_until e2e_is_active "$id" ||
    fail "$what: window $(printf '0x%x' "$id") is not active but $(e2e_active_window)"
}

# Whether window ID with the frame its window manager gives it, title bar
# included, lies centred on the screen, to the pixel (an odd difference
# rounds either way); and waiting until it does.
e2e_frame_centred() {
  local l r t b x y w h dx dy
  read -r l r t b < <(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [[ "$l $r $t $b" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || return 1  # no frame yet
  read -r x y w h < <(e2e_placement "$1")
  dx=$((x - l - (E2E_SCREEN_W - w - l - r) / 2))
  dy=$((y - t - (E2E_SCREEN_H - h - t - b) / 2))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
e2e_wait_centred() {
  local id=$1 what=$2
  e2e_until e2e_frame_centred "$id" ||
    fail "$what: the window is at $(e2e_placement "$id") with the frame $(xprop -id "$id" _NET_FRAME_EXTENTS)"
}

# Gives window ID the keyboard focus, then types the keys (xdotool names).
e2e_key() {
  local id=$1
  shift
  e2e_xdotool windowfocus --sync "$id"
  e2e_xdotool key "$@"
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
# The picture is taken once it has settled: two looks a moment apart agree,
# so that a window still painting (a slow machine, a sanitizer build) does
# not pass for a changed one.
e2e_pixels() {
  local look previous=''
  for _ in $(seq $((E2E_WAIT * 10))); do
    look=$(import -window "$1" -crop "$2" rgb:- | md5sum | cut -d' ' -f1)
    [ "$look" = "$previous" ] && { echo "$look"; return 0; }
    previous=$look
    sleep 0.1
  done
  fail "the window $1 keeps changing"
}

# ---- A screen reader beside the program ----
# What a blind user runs: the session's accessibility bus (at-spi2-core) and
# the Orca screen reader, on the test's private session bus. Orca's speech
# is kept from any speech server (with no sound a server stalls it); what it
# would say is read from its debug log. All of it ends, by PID, with the test.
E2E_ATSPI_PID=''
E2E_ORCA_PID=''
E2E_ORCA_LOG=''

e2e_end_screen_reader() {
  local status=$?
  set +e
  if [ "$status" != 0 ] && [ -s "$E2E_ORCA_LOG" ]; then
    echo "--- the end of Orca's log, in short:" >&2
    grep -E 'OBJECT EVENT:|SPEECH OUTPUT|locusOfFocus:|event_string=|DEFAULT:|INFO:' "$E2E_ORCA_LOG" | tail -n 60 >&2
  fi
  e2e_end_pid "$E2E_ORCA_PID"
  e2e_end_pid "$E2E_PID"
  E2E_PID=''
  e2e_end_pid "$E2E_ATSPI_PID"
  (exit "$status")
  e2e_cleanup
}

# Waits until FILE holds a line matching PATTERN (grep -E), while process
# PID runs; WHAT says what is awaited.
e2e_wait_line() {
  local file=$1 pattern=$2 pid=$3 what=$4
  for _ in $(seq $((E2E_WAIT * 20))); do
    grep -qE -- "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "$what: the process ended"
    sleep 0.05
  done
  fail "$what: not within ${E2E_WAIT}s"
}

# Starts the accessibility bus and Orca, and waits until Orca listens; the program
# started afterwards (e2e_start_program) meets it as a user's program would.
e2e_start_screen_reader() {
  e2e_start_accessibility_bus
  e2e_start_orca
}

# Starts the session's accessibility bus, as a desktop session has it from
# its start, before any screen reader.
e2e_start_accessibility_bus() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "a screen reader needs the session bus"
  trap e2e_end_screen_reader EXIT
  "${E2E_ORPHAN_GUARD[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$E2E_DIR/atspi.log" 2>&1 &
  E2E_ATSPI_PID=$!
  e2e_until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "the accessibility bus did not come up"
}

# Starts Orca on the accessibility bus, and waits until it listens.
e2e_start_orca() {
  mkdir -p "$E2E_DIR/orca"
  export SPEECHD_ADDRESS="unix_socket:$E2E_DIR/no-speech-server" SPEECHD_CMD=/bin/false
  E2E_ORCA_LOG="$E2E_DIR/orca.log"
  "${E2E_ORPHAN_GUARD[@]}" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_for_test.py" \
    "$E2E_DIR/orca" "$E2E_ORCA_LOG" >"$E2E_DIR/orca.out" 2>&1 &
  E2E_ORCA_PID=$!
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
  local mark=$1 pattern=$2 what=$3 said
  for _ in $(seq $((E2E_WAIT * 10))); do
    said=$(e2e_orca_said_since "$mark" | grep -E -m1 -- "$pattern") && {
      echo "$said"
      return 0
    }
    kill -0 "$E2E_ORCA_PID" 2>/dev/null || fail "$what: Orca ended"
    sleep 0.1
  done
  fail "$what: Orca did not say /$pattern/ within ${E2E_WAIT}s; it said:
$(e2e_orca_said_since "$mark")"
}

# The object Orca last took for the one with the focus: [ROLE | NAME].
e2e_orca_focus() {
  grep -o 'locusOfFocus: \[[^]]*\]' "$E2E_ORCA_LOG" | tail -n1 | sed 's/^locusOfFocus: //'
}
