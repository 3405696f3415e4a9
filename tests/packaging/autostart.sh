#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A verse at every login: lumevaw-menu --ao-iniciar writes the XDG autostart
# entry ~/.config/autostart/APP_ID.desktop for its install's program, and
# --nao-iniciar removes exactly that entry. Both installs are tried, the
# portable folder in a folder whose name has spaces and accents and the
# unpacked .deb through /usr/bin/lumevaw-menu, each through two real
# autostart runners: an openbox session (openbox-session) and dex. After
# --ao-iniciar, a fresh session shows the main window with the install's
# verse, from the install's program; after --nao-iniciar, a fresh session
# runs the other entries and shows nothing. Then, with a personal folder that
# the user's menu opens, the package's lumevaw-menu --ao-iniciar opens that
# folder's program at login, with its verses, not the system's. The system's
# autostart entries are kept out (XDG_CONFIG_DIRS is a folder of the test's
# own).
#
#   autostart.sh PROGRAM SAMPLE_VERSE_FILE OUT PORTABLE_DIR APP_ID
# e2e_start_program passes its arguments to the program, and it is given none.
# shellcheck disable=SC2119
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
out=$(realpath "${3:?the folder make_packages.sh filled}")
portable=$(realpath "${4:?where make_packages.sh unpacked the archive}")
id=${5:?the app id}
text_view=$(e2e_rect text_view)
export XDG_CONFIG_DIRS=$E2E_DIR/xdg
mkdir -p "$XDG_CONFIG_DIRS"
autostart=$HOME/.config/autostart
SESSION_PID=''
# Whether the program that a session started has ended.
program_ended() { ! kill -0 "$E2E_PID" 2>/dev/null; }

# What a session started and this script did not, the program above all, is
# ended by its PID: the processes that run one of the installs' programs.
programs=()
end_strays() {
  local process exe
  e2e_end_pid "$SESSION_PID"
  for process in /proc/[0-9]*; do
    exe=$(readlink "$process/exe" 2>/dev/null) || continue
    for program in "${programs[@]}"; do
      [ "$exe" = "$program" ] && e2e_end_pid "${process#/proc/}"
    done
  done
}
e2e_at_exit end_strays

verses=$E2E_DIR/one-verse.txt
printf '1\r\nSalmos 119:105          L\xe2mpada para os meus p\xe9s \xe9 a tua palavra.\r\n' >"$verses"

e2e_start_xvfb
e2e_place_program --verses "$verses"
e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
expected=$(e2e_pixels "$window" "$text_view")
e2e_key "$window" s
e2e_expect_exit 0 "the built program beside the one-verse file: s"

# ---- The two installs ----
folder="$E2E_DIR/Pasta de Programas/Lumeva — versículos à mão"
mkdir -p "$(dirname "$folder")"
cp -a "$(echo "$portable"/*)" "$folder"
cp "$verses" "$folder/LUMEVAW.TXT"
root="$E2E_DIR/Raiz do sistema"
cp -a "$out/root" "$root"
ln -sfn "$root/etc/lumevaw/LUMEVAW.TXT" "$root/usr/lib/lumevaw/LUMEVAW.TXT"
cp "$verses" "$root/etc/lumevaw/LUMEVAW.TXT"
personal=$HOME/Lumeva
programs=("$folder/LUMEVAW.EXE" "$root/usr/lib/lumevaw/LUMEVAW.EXE" "$personal/LUMEVAW.EXE")
installs=(portable deb personal)
menus=("$folder/lumevaw-menu" "$root/usr/bin/lumevaw-menu" "$root/usr/bin/lumevaw-menu")

# The personal folder that the package's lumevaw-menu makes, with the verse
# that the windows must show; the system's verses then become another.
make_personal_folder() {
  "$root/usr/bin/lumevaw-menu" --pasta-pessoal >"$E2E_DIR/out" ||
    fail "lumevaw-menu --pasta-pessoal failed: $(cat "$E2E_DIR/out")"
  cp "$verses" "$personal/LUMEVAW.TXT"
  printf '1\r\nG\xeanesis 1:1             No princ\xedpio criou Deus os c\xe9us e a terra.\r\n' \
    >"$root/etc/lumevaw/LUMEVAW.TXT"
}

# An entry of another program, which every session runs: it tells that the
# runner went through the autostart folder.
mkdir -p "$autostart"
ran=$E2E_DIR/ran
printf '[Desktop Entry]\nType=Application\nName=Outro\nExec=/usr/bin/touch %s\n' "$ran" >"$autostart/outro.desktop"

# A fresh session under RUNNER; returns once the runner has gone through
# the autostart folder.
start_session() {
  rm -f "$ran"
  case $1 in
    openbox)
      "${E2E_ORPHAN_GUARD[@]}" openbox-session >"$E2E_DIR/session.log" 2>&1 &
      SESSION_PID=$!
      ;;
    dex)
      timeout "$E2E_WAIT" dex --autostart --environment TEST >"$E2E_DIR/session.log" 2>&1 ||
        fail "dex --autostart failed: $(cat "$E2E_DIR/session.log")"
      ;;
  esac
  e2e_until test -e "$ran" || fail "$1: the session did not run the autostart entries: $(cat "$E2E_DIR/session.log")"
}
end_session() {
  e2e_end_pid "$SESSION_PID"
  SESSION_PID=''
}

# The session shows the main window, from PROGRAM, with the verse.
session_shows() {
  local what=$1 program=$2 window
  window=$(timeout "$E2E_WAIT" xdotool search --sync --onlyvisible --name "^$E2E_TITLE\$" 2>/dev/null | head -n1) ||
    fail "$what: no main window appeared"
  E2E_PID=$(xdotool getwindowpid "$window")
  [ "$(readlink "/proc/$E2E_PID/exe")" = "$program" ] ||
    fail "$what: the window is $(readlink "/proc/$E2E_PID/exe")'s, not $program's"
  [ "$(e2e_pixels "$window" "$text_view")" = "$expected" ] || fail "$what: the window does not show the install's verse"
  e2e_key "$window" s
  # Not a child of this script: its end is seen, its exit code is not.
  e2e_until program_ended || fail "$what: the program did not end on s"
  E2E_PID=''
}

# The session shows nothing: no window, and no install's program running,
# three seconds after the runner went through the autostart folder.
session_shows_nothing() {
  local what=$1 process exe
  sleep 3
  [ -z "$(xdotool search --onlyvisible --name "^$E2E_TITLE\$" 2>/dev/null)" ] || fail "$what: a main window appeared"
  for process in /proc/[0-9]*; do
    exe=$(readlink "$process/exe" 2>/dev/null) || continue
    for program in "${programs[@]}"; do
      [ "$exe" != "$program" ] || fail "$what: $program runs"
    done
  done
}

for i in "${!installs[@]}"; do
  install=${installs[i]}
  menu=${menus[i]}
  program=${programs[i]}
  [ "$install" != personal ] || make_personal_folder
  "$menu" --ao-iniciar >"$E2E_DIR/out" || fail "$install: lumevaw-menu --ao-iniciar failed: $(cat "$E2E_DIR/out")"
  entry=$autostart/$id.desktop
  desktop-file-validate "$entry" || fail "$install: desktop-file-validate rejects the autostart entry"
  grep -qx 'X-GNOME-Autostart-enabled=true' "$entry" || fail "$install: the entry lacks X-GNOME-Autostart-enabled=true"
  for runner in openbox dex; do
    start_session "$runner"
    session_shows "$install, $runner, after --ao-iniciar" "$program"
    end_session
  done
  pass "$install: after --ao-iniciar, a fresh session under openbox and under dex shows the main window with the verse"

  "$menu" --nao-iniciar >"$E2E_DIR/out" || fail "$install: lumevaw-menu --nao-iniciar failed: $(cat "$E2E_DIR/out")"
  [ "$(ls -A "$autostart")" = outro.desktop ] ||
    fail "$install: --nao-iniciar left in the autostart folder: $(ls -A "$autostart")"
  for runner in openbox dex; do
    start_session "$runner"
    session_shows_nothing "$install, $runner, after --nao-iniciar"
    end_session
  done
  pass "$install: --nao-iniciar removes that entry alone, and a fresh session under openbox and under dex shows nothing"
done

# ---- Whose entries ----
# XDG_CONFIG_HOME, when absolute, holds the autostart folder.
config=$E2E_DIR/config
XDG_CONFIG_HOME=$config "${menus[0]}" --ao-iniciar >/dev/null || fail "--ao-iniciar with XDG_CONFIG_HOME failed"
[ -f "$config/autostart/$id.desktop" ] || fail "--ao-iniciar did not write into \$XDG_CONFIG_HOME/autostart"
XDG_CONFIG_HOME=$config "${menus[0]}" --nao-iniciar >/dev/null || fail "--nao-iniciar with XDG_CONFIG_HOME failed"
[ ! -e "$config/autostart/$id.desktop" ] || fail "--nao-iniciar did not remove \$XDG_CONFIG_HOME/autostart/$id.desktop"
# An entry of that name that a desktop's settings wrote (a copy of the menu
# entry) is theirs to remove.
cp "$folder/share/applications/$id.desktop" "$autostart/$id.desktop"
if "${menus[0]}" --nao-iniciar >"$E2E_DIR/out" 2>&1; then
  fail "--nao-iniciar removed, or claimed, an entry it did not write: $(cat "$E2E_DIR/out")"
fi
cmp -s "$autostart/$id.desktop" "$folder/share/applications/$id.desktop" ||
  fail "--nao-iniciar changed an entry it did not write"
grep -q 'configurações' "$E2E_DIR/out" || fail "--nao-iniciar does not say where to remove that entry: $(cat "$E2E_DIR/out")"
pass "the entries go to \$XDG_CONFIG_HOME/autostart when it is set, and an entry that lumevaw-menu did not write stays"
