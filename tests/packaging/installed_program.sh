#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed program starts and shows a verse of its own verse file, each
# time from a working folder without a verse file, and its window is the one
# the desktop entry's StartupWMClass names:
# - the unpacked .deb through its command /usr/bin/lumevaw, reading the verse
#   file in /etc through the link in the program folder;
# - the portable folder, in a folder whose name has spaces and accents,
#   through its launcher, through a link to the launcher, and through the
#   command of the menu entry that lumevaw-menu writes;
# - a personal folder that the package's lumevaw-menu made, through its menu
#   entry as GLib starts it, and refreshed while its program runs.
# The verse shown is told by its picture: the text view looks as it does
# when the program, placed beside that one-verse file, shows it.
#
#   installed_program.sh PROGRAM SAMPLE_VERSE_FILE OUT PORTABLE_DIR APP_ID
# e2e_start_program passes its arguments to the program, and it is given none.
# shellcheck disable=SC2119
# shellcheck source-path=SCRIPTDIR/../e2e source=SCRIPTDIR/../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
out=$(realpath "${3:?the folder make_packages.sh filled}")
portable=$(realpath "${4:?where make_packages.sh unpacked the archive}")
id=${5:?the app id}
text_view=$(e2e_rect text_view)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$out/root/usr/share/applications/$id.desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

# One verse, so that the program can show no other.
verses=$E2E_DIR/one-verse.txt
printf '1\r\nSalmos 119:105          L\xe2mpada para os meus p\xe9s \xe9 a tua palavra.\r\n' >"$verses"

# Starts COMMAND... from a folder without a verse file, as a menu would.
# shellcheck disable=SC2034  # the harness's own variables, read by its functions
start_installed() {
  E2E_RC=''
  (cd "$E2E_DIR" && exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT "$@") \
    >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  E2E_PID=$!
}

# Sets PICTURE to the picture of the text view once the window is up, and
# ends the program by "s".
shows() {
  local what=$1 window shown class
  # A missing or unreadable verse file would show "Aviso" before this window.
  window=$(e2e_wait_window "$E2E_TITLE")
  shown=$(e2e_visible_windows)
  [ "$shown" = "$window" ] || fail "$what: other windows beside the main window: $shown"
  class=$(xprop -id "$window" WM_CLASS)
  [[ "$class" == *", \"$wm_class\"" ]] ||
    fail "$what: $class, but the desktop entry has StartupWMClass=$wm_class"
  PICTURE=$(e2e_pixels "$window" "$text_view")
  e2e_key "$window" s
  e2e_expect_exit 0 "$what: s"
}

e2e_start_xvfb

e2e_place_program --verses "$verses"
e2e_start_program
shows "the built program beside the one-verse file"
expected=$PICTURE

# ---- The unpacked .deb ----
# Its folder's LUMEVAW.TXT points at /etc/lumevaw/LUMEVAW.TXT; in a copy of
# the unpacked tree it points at the copy's own /etc file the same way.
root=$E2E_DIR/root
cp -a "$out/root" "$root"
link=$root/usr/lib/lumevaw/LUMEVAW.TXT
[ "$(readlink "$link")" = /etc/lumevaw/LUMEVAW.TXT ] || fail "LUMEVAW.TXT points at $(readlink "$link")"
ln -sfn "$root/etc/lumevaw/LUMEVAW.TXT" "$link"
cp "$verses" "$root/etc/lumevaw/LUMEVAW.TXT"
start_installed "$root/usr/bin/lumevaw"
shows "/usr/bin/lumevaw"
[ "$PICTURE" = "$expected" ] ||
  fail "/usr/bin/lumevaw does not show the verse of /etc/lumevaw/LUMEVAW.TXT"
pass "/usr/bin/lumevaw shows the verse of /etc/lumevaw/LUMEVAW.TXT, window class \"$wm_class\""

# ---- The portable folder ----
folder="$E2E_DIR/Pasta de Programas/Lumeva — versículos à mão"
mkdir -p "$(dirname "$folder")"
cp -a "$(echo "$portable"/*)" "$folder"
cp "$verses" "$folder/LUMEVAW.TXT"
start_installed "$folder/lumevaw"
shows "the launcher"
[ "$PICTURE" = "$expected" ] || fail "the launcher does not show the folder's verse"
pass "the launcher in \"$(basename "$folder")\" starts the program beside it"

mkdir -p "$E2E_DIR/bin"
ln -s "$folder/lumevaw" "$E2E_DIR/bin/lumevaw"
start_installed "$E2E_DIR/bin/lumevaw"
shows "a link to the launcher"
[ "$PICTURE" = "$expected" ] || fail "a link to the launcher does not show the folder's verse"
pass "a link to the launcher starts the program of the folder"

home=$E2E_DIR/home
mkdir -p "$home"
env -u XDG_DATA_HOME HOME="$home" "$folder/lumevaw-menu" >/dev/null || fail "lumevaw-menu failed"
# The entry's command line, unescaped as a desktop does (\\ to \, %% to %),
# then read as the shell reads a quoted word.
command=$(sed -n 's/^Exec=//p' "$home/.local/share/applications/$id.desktop" |
  sed -e 's/\\\\/\\/g' -e 's/%%/%/g')
words=()
eval "words=($command)"
start_installed "${words[@]}"
shows "the menu entry"
[ "$PICTURE" = "$expected" ] || fail "the menu entry's command does not show the folder's verse"
pass "the menu entry written by lumevaw-menu starts the program of the folder"

# ---- A personal folder, made by the package's lumevaw-menu ----
# Its menu entry, as GLib's loader reads it, starts the folder's own copy of
# the program, which shows the folder's own verse; the package's verses are
# others. Made again while that program runs (as after an upgrade), the
# folder gets its copy anew beside the running program.
own_verses=$E2E_DIR/own-verse.txt
printf '1\r\nSalmos 23:1             O Senhor \xe9 o meu pastor; nada me faltar\xe1.\r\n' >"$own_verses"
e2e_place_program --verses "$own_verses"
e2e_start_program
shows "the built program beside the personal verse file"
own_expected=$PICTURE
[ "$own_expected" != "$expected" ] || fail "the two verse files look alike"

home=$E2E_DIR/personal-home
mkdir -p "$home"
personal="$home/Meus Versículos"
HOME=$home "$root/usr/bin/lumevaw-menu" --pasta-pessoal "$personal" >/dev/null || fail "lumevaw-menu --pasta-pessoal failed"
cp "$own_verses" "$personal/LUMEVAW.TXT"
HOME=$home timeout "$E2E_WAIT" gio launch "$home/.local/share/applications/$id.desktop" ||
  fail "gio launch does not start the personal folder's menu entry"
window=$(timeout "$E2E_WAIT" xdotool search --sync --onlyvisible --name "^$E2E_TITLE\$" 2>/dev/null | head -n1) ||
  fail "the personal folder's program showed no window"
E2E_PID=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$E2E_PID/exe")" = "$personal/LUMEVAW.EXE" ] ||
  fail "the menu entry started $(readlink "/proc/$E2E_PID/exe"), not the personal folder's program"
[ "$(e2e_pixels "$window" "$text_view")" = "$own_expected" ] ||
  fail "the personal folder's program does not show the personal folder's verse"
HOME=$home "$root/usr/bin/lumevaw-menu" --pasta-pessoal "$personal" >"$E2E_DIR/again" 2>&1 ||
  fail "lumevaw-menu --pasta-pessoal, while the folder's program runs, failed: $(cat "$E2E_DIR/again")"
kill -0 "$E2E_PID" 2>/dev/null || fail "refreshing the personal folder ended its running program"
e2e_key "$window" s
# Not a child of this script: its end is seen, its exit code is not.
program_ended() { ! kill -0 "$E2E_PID" 2>/dev/null; }
e2e_until program_ended || fail "the personal folder's program did not end on s"
E2E_PID=''
pass "the personal folder's menu entry starts its own program with its own verse, and a refresh while it runs works"
