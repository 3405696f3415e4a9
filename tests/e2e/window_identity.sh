#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a task list reads of the main window: its name, its class, its kind,
# its owner and its icon.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")

# property : what xprop must print for it
expectations=(
  "_NET_WM_NAME:_NET_WM_NAME(UTF8_STRING) = \"$E2E_TITLE\""
  "WM_NAME:WM_NAME(STRING) = \"$E2E_TITLE\""
  "_NET_WM_ICON_NAME:_NET_WM_ICON_NAME(UTF8_STRING) = \"$E2E_TITLE\""
  "_NET_WM_WINDOW_TYPE:_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"
  "_NET_WM_PID:_NET_WM_PID(CARDINAL) = $E2E_PID"
)
for entry in "${expectations[@]}"; do
  property=${entry%%:*} expected=${entry#*:}
  actual=$(xprop -id "$window" "$property")
  [ "$actual" = "$expected" ] || fail "$property is: $actual; expected: $expected"
  pass "$expected"
done

# The class names the program; the instance part may be any name.
class=$(xprop -id "$window" WM_CLASS)
[[ "$class" =~ ^'WM_CLASS(STRING) = "'[^\"]+'", "'"$E2E_TITLE"'"'$ ]] || fail "WM_CLASS is: $class"
pass "$class"

state=$(xprop -id "$window" _NET_WM_STATE)
[[ "$state" != *SKIP_TASKBAR* ]] || fail "the window asks to be left out of task lists: $state"
transient=$(xprop -id "$window" WM_TRANSIENT_FOR)
[[ "$transient" == *'not found'* ]] || fail "the main window is transient: $transient"
# The icon's first two numbers are its width and height.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
[[ "${icon:0:200}" =~ =\ [1-9][0-9]*,\ [1-9][0-9]*, ]] || fail "the window has no icon: ${icon:0:200}"
# xprop names each size the icon carries; a task list and a title bar pick
# the one nearest their own.
sizes=$(xprop -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 22x22 32x32 64x64 " ] || fail "the window's icon has the sizes $sizes"
pass "it is a task list's window, with an icon of 16, 22, 32 and 64 pixels"

kill -TERM "$E2E_PID"
e2e_expect_exit 0 "SIGTERM"
