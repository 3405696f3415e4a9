#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A frame that no window can have, told in the window's _NET_FRAME_EXTENTS
# by a hostile window manager, or by any client when none runs (among them
# a frame that fits the screen but not with the window inside it): the main
# window stays where it stood, centred, and the program runs on (built with
# the sanitizers, an overflow in the centring would end it). "pretend" is a
# root window that says a manager tells frames, with no manager to frame
# the window.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# manager : left,right,top,bottom : what
cases=(
  'none:5000,0,5000,0:no window manager, a frame larger than the screen'
  'none:0,0,2147483647,0:no window manager, a title bar of the largest int'
  'pretend:5000,0,5000,0:a frame larger than the screen'
  'pretend:0,0,2147483647,0:a title bar of the largest int'
  'pretend:4294966296,0,4294966296,0:sides of -1000'
  'pretend:600,600,30,4:two sides within the screen, together wider than it'
  'pretend:700,0,600,0:a frame within the screen, with the window in it larger than the screen'
)
for entry in "${cases[@]}"; do
  IFS=: read -r manager extents what <<<"$entry"
  if [ "$manager" = pretend ]; then
    xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_FRAME_EXTENTS
  else
    xprop -root -remove _NET_SUPPORTED 2>/dev/null
  fi
  e2e_start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  read -r x y w h < <(e2e_placement "$window")
  [ "$x,$y" = "$(((E2E_SCREEN_W - w) / 2)),$(((E2E_SCREEN_H - h) / 2))" ] ||
    fail "$what: the window is at $x,$y before the frame is told"
  xprop -id "$window" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "$extents"
  # The key comes after the property's change: once "Outro" has been
  # pressed, the program has seen the change.
  e2e_key "$window" o
  e2e_expect_running 0.3 "$what"
  [ "$(e2e_placement "$window")" = "$x $y $w $h" ] ||
    fail "$what ($extents): the window moved from $x,$y to $(e2e_placement "$window")"
  kill -TERM "$E2E_PID"
  e2e_expect_exit 0 "$what: SIGTERM"
  pass "$what ($extents): the window stays centred"
done
