#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The About dialog of the built program under a private X server: "Sobre"
# shows it centred and owned by the program's hidden window, as the message
# boxes are; a second "Sobre" brings the same window to the front,
# Esc leaves it, OK and Enter hide it, it comes back where it was left, and
# "Sair" with the dialog open ends the program and takes the dialog with it,
# and the dialog leaves the screen before the main window.
# Then, under a window manager: a click on the main window brings that in
# front of the dialog, and Alt+F4 hides the dialog without ending the program.
#
#   about_dialog.sh [PROGRAM [SAMPLE_VERSE_FILE]]
#
# The defaults are the build's program and the bundled sample verses. With
# ABOUT_SCREENSHOT=FILE.png the dialog as first shown is saved there.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

sobre() { e2e_click_on "$main" sobre; }
sair() { e2e_click_on "$main" sair; }
ok() { e2e_click_on "$1" about_ok; }

start_program() {
  e2e_start_program
  main=$(e2e_wait_window "$E2E_TITLE")
}

# "Sair" with the dialog open: the program must end with exit code 0, and
# no window named About may be left behind, the program's or any other.
sair_ends_program() {
  local what=$1
  sair
  e2e_expect_exit 0 "$what"
  [ -z "$(xdotool search --name '^About$' 2>/dev/null || true)" ] || fail "$what: the dialog outlives the program"
}

# The X server's word on the windows that leave the screen: xev on the root
# window, listening before anything happens (a change of a property of the
# root's own shows that it does). Without a window manager the program's
# windows are the root's children.
XEV_PID=''
watch_unmapping() {
  "${E2E_ORPHAN_GUARD[@]}" xev -root -event substructure -event property >"$E2E_DIR/xev" 2>&1 &
  XEV_PID=$!
  e2e_end_at_exit "$XEV_PID"
  for _ in $(seq $((E2E_WAIT * 10))); do
    xprop -root -f LUMEVAW_E2E 8s -set LUMEVAW_E2E listening
    grep -q '^PropertyNotify' "$E2E_DIR/xev" && return 0
    sleep 0.1
  done
  fail "xev does not report the root window's events"
}
# The windows unmapped since, one id (0x...) a line, in order; not the
# notices that a client sends itself as it withdraws a window.
unmapped_windows() {
  awk '/^UnmapNotify.*synthetic NO/ { getline; for (i = 1; i < NF; i++) if ($i == "window") { sub(",", "", $(i + 1)); print $(i + 1) } }' \
    "$E2E_DIR/xev"
}

start_program
sobre
about=$(e2e_wait_window About)
read -r x y w h < <(e2e_placement "$about")
[ "${w}x$h" = "$(e2e_size about)" ] || fail "the dialog is ${w}x$h, not $(e2e_size about)"
[ "$x,$y" = "$(((E2E_SCREEN_W - w) / 2)),$(((E2E_SCREEN_H - h) / 2))" ] || fail "the dialog is at $x,$y, not centred"
# Owned as the message boxes are: transient for the program's hidden window
# (the client leader of its windows, which carries the program's name), so
# that a task list shows the program once; owned by no form of the program.
window_id() { xprop -id "$1" "$2" | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
leader=$(window_id "$main" WM_CLIENT_LEADER)
[ -n "$leader" ] || fail "the main window names no client leader"
[ "$(window_id "$about" WM_TRANSIENT_FOR)" = "$leader" ] ||
  fail "the dialog is not owned by the program's hidden window $leader: $(xprop -id "$about" WM_TRANSIENT_FOR)"
grep -q 'Map State: IsUnMapped' <<<"$(xwininfo -id "$leader")" || fail "the program's window $leader is shown"
[ "$(xprop -id "$leader" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$E2E_TITLE\"" ] ||
  fail "the hidden window is not named by the program: $(xprop -id "$leader" _NET_WM_NAME)"
[[ "$(xprop -id "$about" _NET_WM_WINDOW_TYPE)" == *' = _NET_WM_WINDOW_TYPE_DIALOG'* ]] ||
  fail "the dialog is no dialog window: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
if [ -n "${ABOUT_SCREENSHOT:-}" ]; then
  sleep 0.3  # the first paint
  import -window "$about" "$ABOUT_SCREENSHOT"
fi
pass "Sobre shows the dialog, $(e2e_size about), centred on the screen, owned by the program's hidden window"

xdotool windowraise "$main"
e2e_stacked_over "$main" "$about" || fail "the main window could not be put over the dialog"
sobre
e2e_until e2e_stacked_over "$about" "$main" || fail "a second Sobre leaves the dialog behind the main window"
sleep 0.3  # time for a second window, were there one
[ "$(e2e_windows_named About | wc -l)" = 1 ] || fail "a second Sobre: $(e2e_windows_named About | wc -l) windows named About"
[ "$(e2e_windows_named About)" = "$about" ] || fail "a second Sobre shows another window"
pass "a second Sobre brings the one dialog to the front"

e2e_key "$about" --clearmodifiers Escape
sleep 0.3
e2e_is_shown "$about" || fail "Esc hid the dialog"
e2e_expect_running 0 "Esc"
pass "Esc leaves the dialog open"

e2e_xdotool windowmove --sync "$about" 100 120
ok "$about"
e2e_wait_unmapped "$about" "OK"
e2e_expect_running 0 "OK"
e2e_is_shown "$main" || fail "OK hid the main window"
pass "OK hides the dialog; the program goes on"

sobre
[ "$(e2e_wait_window About)" = "$about" ] || fail "Sobre after OK shows another window"
read -r x y _ _ < <(e2e_placement "$about")
[ "$x,$y" = "100,120" ] || fail "shown again at $x,$y, not where it was moved to (100,120)"
e2e_key "$about" --clearmodifiers Return
e2e_wait_unmapped "$about" "Enter"
sobre
e2e_wait_window About >/dev/null
pass "shown again where it was left; Enter hides it"

watch_unmapping
sair_ends_program "Sair with the dialog open"
e2e_end_pid "$XEV_PID"
order=$(unmapped_windows | grep -xE "$(printf '0x%x|0x%x' "$about" "$main")" | tr '\n' ' ')
[ "$order" = "$(printf '0x%x 0x%x ' "$about" "$main")" ] ||
  fail "Sair: the windows left the screen in the order $order, not the About dialog ($(printf '0x%x' "$about")) first"
pass "Sair with the dialog open ends the program with exit code 0, the dialog with it and before the main window"

e2e_start_wm
start_program
e2e_wait_centred "$main" "the main window under a window manager"
sobre
about=$(e2e_wait_window About)
e2e_wait_active "$about" "Sobre under a window manager"
e2e_wait_centred "$about" "the dialog under a window manager"
pass "under a window manager both windows are centred with their frames"
e2e_click "$main" 50 170  # the main window's own face, below its panel
e2e_wait_active "$main" "a click on the main window"
e2e_until e2e_wm_stacked_over "$main" "$about" || fail "the active main window stays behind the dialog"
pass "a click on the main window brings it in front of the dialog"

e2e_xdotool windowactivate --sync "$about"
xdotool key --clearmodifiers alt+F4
e2e_wait_unmapped "$about" "Alt+F4"
e2e_expect_running 0 "Alt+F4 on the dialog"
e2e_wait_active "$main" "Alt+F4 on the dialog"
sobre
[ "$(e2e_wait_window About)" = "$about" ] || fail "Sobre after Alt+F4 shows another window"
pass "Alt+F4 hides the dialog, the main window becomes active and the program goes on"

sair_ends_program "Sair under a window manager"
pass "Sair under a window manager ends the program with the dialog"
