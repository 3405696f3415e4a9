#!/usr/bin/env bash
# The installed program starts and finds the verse file beside it: run in
# place from the unpacked .deb, through a link as the command in /usr/bin is
# one, and from the unpacked archive, each time from a working folder without
# a verse file. Its window is the one the desktop entry's StartupWMClass names,
# and "s" ends it.
#
#   installed_program.sh PROGRAM VERSE_FILE OUT
# where PROGRAM and VERSE_FILE are the .deb's, unpacked into OUT/root.
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
out=$(realpath "${3:?the folder make_packages.sh filled}")
desktop=$out/root/usr/share/applications/org.example.lumevaw.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

# Starts PROGRAM where it lies, as the desktop's menu would.
start_installed() {
  E2E_RC=''
  (cd "$E2E_DIR" && exec env --default-signal=INT,QUIT "$1") \
    >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  E2E_PID=$!
}

e2e_start_xvfb

# /usr/bin/lumevaw points at /opt/lumevaw/LUMEVAW.EXE; this link points at
# the unpacked copy of it the same way.
[ "$(readlink "$out/root/usr/bin/lumevaw")" = /opt/lumevaw/LUMEVAW.EXE ] ||
  fail "/usr/bin/lumevaw points at $(readlink "$out/root/usr/bin/lumevaw")"
ln -s "$E2E_PROGRAM" "$E2E_DIR/lumevaw"
archived=$(echo "$out"/folder/*/LUMEVAW.EXE)

for program in "$E2E_PROGRAM" "$E2E_DIR/lumevaw" "$archived"; do
  start_installed "$program"
  # A missing or unreadable verse file would show "Aviso" before this window.
  window=$(e2e_wait_window "$E2E_TITLE")
  shown=$(e2e_visible_windows)
  [ "$shown" = "$window" ] || fail "$program: other windows beside the main window: $shown"
  class=$(xprop -id "$window" WM_CLASS)
  [[ "$class" == *", \"$wm_class\"" ]] ||
    fail "$program: $class, but the desktop entry has StartupWMClass=$wm_class"
  e2e_key "$window" s
  e2e_expect_exit 0 "$program: s"
  pass "$program: shows its verses, window class \"$wm_class\", s ends it with 0"
done
