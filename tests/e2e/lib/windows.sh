# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The end-to-end harness's windows (sourced by lib.sh): where the parts of
# the program's windows lie, finding windows, keys, clicks, pixels, the
# stacking order, the active window and the placement on the screen.

# ---- The windows' layout ----
# Each part as resources/TFORM1.ui and resources/TABOUTBOX.ui lay it out,
# within its window's inside (no frame of a window manager), as
# WIDTHxHEIGHT+X+Y, the form import's -crop takes. The one table of them:
# a script names a part (e2e_rect, e2e_size, e2e_middle, e2e_click_on).
declare -gA E2E_LAYOUT=(
  [main]=425x199+0+0         # the main window
  [text_view]=393x129+16+16  # its text view, in the bevelled panel at 8,8
  [button_row]=425x44+0+155  # the band below the panel with the three buttons
  [outro]=89x33+136+160
  [sobre]=89x33+232+160
  [sair]=89x33+328+160
  [about]=298x272+0+0        # the About dialog
  [about_ok]=77x27+112+240   # its OK
)

# Prints the rectangle of PART: WIDTHxHEIGHT+X+Y.
e2e_rect() {
  [ -n "${E2E_LAYOUT[$1]:-}" ] || fail "the layout has no part named $1"
  echo "${E2E_LAYOUT[$1]}"
}

# Prints the size of PART: WIDTHxHEIGHT.
e2e_size() {
  local rect
  rect=$(e2e_rect "$1")
  echo "${rect%%+*}"
}

# Prints the middle of PART within its window: X Y (halves rounded down).
e2e_middle() {
  local rect w h x y
  rect=$(e2e_rect "$1")
  IFS='x+' read -r w h x y <<<"$rect"
  echo "$((x + w / 2)) $((y + h / 2))"
}

# Clicks the middle of PART of window ID.
e2e_click_on() {
  local id=$1 x y
  read -r x y <<<"$(e2e_middle "$2")"
  e2e_click "$id" "$x" "$y"
}

# ---- Finding windows ----
# xdotool with a limit: its --sync waits for what it asked for, and with no
# limit for ever should that never come.
e2e_xdotool() {
  timeout "$E2E_WAIT" xdotool "$@" || fail "xdotool $* did not finish within ${E2E_WAIT}s"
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

# ---- Keys and clicks ----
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

# Gives window ID the keyboard focus, then types the keys (xdotool names).
e2e_key() {
  local id=$1
  shift
  e2e_xdotool windowfocus --sync "$id"
  e2e_xdotool key "$@"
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

# ---- Stacking, activation, placement ----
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

# ---- Pixels ----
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
