#!/usr/bin/env bash
# The About dialog of the built program under a private X server: "Sobre"
# shows it centred, a second "Sobre" brings the same window to the front,
# Esc leaves it, OK and Enter hide it, it comes back where it was left, and
# "Sair" with the dialog open ends the program and takes the dialog with it.
# Then, under a window manager: a click on the main window brings that in
# front of the dialog, and Alt+F4 hides the dialog without ending the program.
#
#   about_dialog.sh [PROGRAM [SAMPLE_VERSE_FILE]]
#
# The defaults are the build's program and the bundled sample verses. With
# ABOUT_SCREENSHOT=FILE.png the dialog as first shown is saved there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/program/LUMEVAW.EXE}")
sample=$(realpath "${2:-$here/../../data/LUMEVAW.TXT}")
wait_s=15

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE WAYLAND_DISPLAY
export LC_ALL=C.UTF-8

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumevaw-about.XXXXXX")
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb_pid=''
wm_pid=''
program_pid=''

end_pid() {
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

cleanup() {
  local status=$?
  set +e
  end_pid "$program_pid"
  end_pid "$wm_pid"
  end_pid "$xvfb_pid"
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*" >&2
  [ -s "$scratch/stderr" ] && { echo "--- the program's stderr:" >&2; cat "$scratch/stderr" >&2; }
  exit 1
}
pass() { echo "ok - $*"; }

# The first display number from 140 up that no server holds. Two scripts
# may pick the same number at once: the display is ours only when its lock
# file names our server, and a server that lost the race ends by itself.
start_xvfb() {
  local n
  for n in $(seq 140 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq $((wait_s * 20))); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=''
        break
      fi
      if [ "$({ tr -d ' ' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    [ -z "$xvfb_pid" ] || fail "Xvfb on :$n does not answer"
  done
  fail "no free display number from 140 to 199"
}

# The program's mapped windows named exactly NAME, one id a line.
windows_named() {
  xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" 2>/dev/null || true
}

wait_window() {
  local id
  id=$(timeout "$wait_s" xdotool search --sync --all --onlyvisible --pid "$program_pid" \
    --name "^$1\$" 2>/dev/null | head -n1) || true
  [ -n "$id" ] || fail "no window named \"$1\" appeared within ${wait_s}s"
  echo "$id"
}

is_shown() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -qx "$1"; }

wait_hidden() {
  for _ in $(seq $((wait_s * 20))); do
    is_shown "$1" || return 0
    sleep 0.05
  done
  fail "$2: the dialog is still shown after ${wait_s}s"
}

# X, Y, WIDTH and HEIGHT of a window on the screen.
placement() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
         /^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print x, y, w, h}'
}

# Whether window ABOVE lies over window BELOW: xwininfo lists the root's
# children from the top down.
stacked_over() {
  local above=$1 below=$2
  xwininfo -root -children | awk -v a="$(printf '0x%x' "$above")" -v b="$(printf '0x%x' "$below")" '
    $1 == a { pa = NR } $1 == b { pb = NR } END { exit !(pa && pb && pa < pb) }'
}

# Whether the window's outer frame, title bar included, lies centred on the
# screen (to the pixel: odd differences round either way).
frame_centred() {
  local l r t b x y w h dx dy
  read -r l r t b < <(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r x y w h < <(placement "$1")
  dx=$((x - l - (1024 - w - l - r) / 2))
  dy=$((y - t - (768 - h - t - b) / 2))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
wait_centred() {
  for _ in $(seq $((wait_s * 20))); do
    frame_centred "$1" && return 0
    sleep 0.05
  done
  fail "$2: the window is at $(placement "$1") with the frame $(xprop -id "$1" _NET_FRAME_EXTENTS)"
}

click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
sobre() { click "$main" 276 176; }  # the button's centre: 232,160 + 89x33 / 2
sair() { click "$main" 372 176; }   # 328,160 + 89x33 / 2
ok() { click "$1" 150 253; }        # 112,240 + 77x27 / 2
key() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers "$2"
}
running() { kill -0 "$program_pid" 2>/dev/null || fail "$1: the program ended"; }

start_program() {
  (cd "$scratch/program" && exec ./LUMEVAW.EXE) >"$scratch/stdout" 2>"$scratch/stderr" </dev/null &
  program_pid=$!
  main=$(wait_window 'Lumeva For Windows')
}

# "Sair" with the dialog open; the program must end with exit code 0.
sair_ends_program() {
  local rc=0
  sair
  for _ in $(seq $((wait_s * 20))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$program_pid" 2>/dev/null && fail "Sair with the dialog open: the program goes on"
  wait "$program_pid" || rc=$?
  program_pid=''
  [ "$rc" = 0 ] || fail "Sair with the dialog open: exit code $rc"
  [ -z "$(xdotool search --name '^About$' 2>/dev/null || true)" ] || fail "the dialog outlives the program"
}

start_wm() {
  openbox --sm-disable >"$scratch/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq $((wait_s * 20))); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || fail "the window manager ended: $(cat "$scratch/wm.log")"
    sleep 0.05
  done
  fail "the window manager did not come up"
}

# The window manager's view: the active window, and the stacking order.
active_window() { xprop -root -notype _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
wm_stacked_over() {
  xprop -root -notype _NET_CLIENT_LIST_STACKING | tr -d ',' |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
      { for (i = 1; i <= NF; i++) { if ($i == a) pa = i; if ($i == b) pb = i } }
      END { exit !(pa && pb && pa > pb) }'  # listed from the bottom up
}
wait_active() {
  for _ in $(seq $((wait_s * 20))); do
    [ "$(active_window)" = "$(printf '0x%x' "$1")" ] && return 0
    sleep 0.05
  done
  fail "$2: window $(printf '0x%x' "$1") is not active but $(active_window)"
}

start_xvfb
mkdir "$scratch/program"
cp "$program" "$scratch/program/LUMEVAW.EXE"
cp "$sample" "$scratch/program/LUMEVAW.TXT"

start_program
sobre
about=$(wait_window About)
read -r x y w h < <(placement "$about")
[ "$w x $h" = "298 x 272" ] || fail "the dialog is $w x $h, not 298 x 272"
[ "$x,$y" = "$(((1024 - w) / 2)),$(((768 - h) / 2))" ] || fail "the dialog is at $x,$y, not centred"
transient=$(xprop -id "$about" WM_TRANSIENT_FOR)
[[ "$transient" == *'not found'* ]] || fail "the dialog belongs to another window: $transient"
[ -z "${ABOUT_SCREENSHOT:-}" ] || import -window "$about" "$ABOUT_SCREENSHOT"
pass "Sobre shows the dialog, 298 x 272, centred on the screen, owned by no window"

xdotool windowraise "$main"
stacked_over "$main" "$about" || fail "the main window could not be put over the dialog"
sobre
sleep 0.3
[ "$(windows_named About | wc -l)" = 1 ] || fail "a second Sobre: $(windows_named About | wc -l) windows named About"
[ "$(windows_named About)" = "$about" ] || fail "a second Sobre shows another window"
stacked_over "$about" "$main" || fail "a second Sobre leaves the dialog behind the main window"
pass "a second Sobre brings the one dialog to the front"

key "$about" Escape
sleep 0.3
is_shown "$about" || fail "Esc hid the dialog"
running "Esc"
pass "Esc leaves the dialog open"

xdotool windowmove --sync "$about" 100 120
ok "$about"
wait_hidden "$about" "OK"
running "OK"
is_shown "$main" || fail "OK hid the main window"
pass "OK hides the dialog; the program goes on"

sobre
[ "$(wait_window About)" = "$about" ] || fail "Sobre after OK shows another window"
read -r x y _ _ < <(placement "$about")
[ "$x,$y" = "100,120" ] || fail "shown again at $x,$y, not where it was moved to (100,120)"
key "$about" Return
wait_hidden "$about" "Enter"
sobre
wait_window About >/dev/null
pass "shown again where it was left; Enter hides it"

sair_ends_program
pass "Sair with the dialog open ends the program with exit code 0, the dialog with it"

start_wm
start_program
wait_centred "$main" "the main window under a window manager"
sobre
about=$(wait_window About)
wait_active "$about" "Sobre under a window manager"
wait_centred "$about" "the dialog under a window manager"
pass "under a window manager both windows are centred with their frames"
click "$main" 50 170  # the main window's own face, below its panel
wait_active "$main" "a click on the main window"
wm_stacked_over "$main" "$about" || fail "the active main window stays behind the dialog"
pass "a click on the main window brings it in front of the dialog"

xdotool windowactivate --sync "$about"
xdotool key --clearmodifiers alt+F4
wait_hidden "$about" "Alt+F4"
running "Alt+F4 on the dialog"
wait_active "$main" "Alt+F4 on the dialog"
sobre
[ "$(wait_window About)" = "$about" ] || fail "Sobre after Alt+F4 shows another window"
pass "Alt+F4 hides the dialog, the main window becomes active and the program goes on"

sair_ends_program
pass "Sair under a window manager ends the program with the dialog"
