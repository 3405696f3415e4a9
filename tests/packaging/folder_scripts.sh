#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable folder's launcher and menu script where a folder's name or a
# user's files would lead them astray:
# - a folder whose name ends in a newline, beside one of the same name
#   without it: the launcher starts its own program, and the menu entry too;
# - names with %, a tab, a newline, a carriage return, quotes, $, backquotes
#   and a backslash get a menu entry that GLib's own loader (gio launch)
#   reads and starts; names that no menu entry can hold (bytes that are not
#   UTF-8, other control characters) are refused with a message, and nothing
#   is written;
# - links planted where the entry and the icons go are replaced, never
#   written through;
# - --remover takes out only what this folder put in: not through a linked
#   folder, not another folder's entry; and with its entry it takes the
#   folders it made and an empty cache;
# - relative XDG_DATA_HOME and XDG_CONFIG_HOME are ignored.
# The folders' LUMEVAW.EXE is a probe that records the path it was started
# by, so that no display is needed to tell which program started.
#
#   folder_scripts.sh PORTABLE_DIR APP_ID
set -euo pipefail
portable=${1:?where make_packages.sh unpacked the archive}
id=${2:?the app id}

source "$(dirname "$0")/qa_lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS DBUS_SESSION_BUS_ADDRESS DISPLAY
export LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
record=$work/record
export PROBE_RECORD=$record
nl=$'\n'
tab=$'\t'
cr=$'\r'

# A copy of the portable folder named FOLDER, whose program is the probe.
place() {
  cp -a "$(echo "$portable"/*)" "$1"
  # shellcheck disable=SC2016  # the probe's own $0 and $PROBE_RECORD
  printf '#!/bin/sh\nprintf %%s "$0" >"$PROBE_RECORD.new" && mv "$PROBE_RECORD.new" "$PROBE_RECORD"\n' \
    >"$1/LUMEVAW.EXE"
}

# Runs COMMAND... and prints the path of the program it started, once the
# probe has recorded it (or nothing after five seconds).
started_by() {
  rm -f "$record"
  timeout 10 "$@" >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    if [ -e "$record" ]; then
      cat "$record"
      return 0
    fi
    sleep 0.05
  done
}

# A fresh HOME, with the data folder a desktop session makes.
fresh_home() {
  rm -rf "${work:?}/home"
  mkdir -p "$work/home/.local/share"
  home=$work/home
  data=$home/.local/share
  entry=$data/applications/$id.desktop
}
menu() {
  local folder=$1
  shift
  HOME=$home "$folder/lumevaw-menu" "$@"
}

# ---- A folder's name that ends in a newline ----
twin="$work/Versos"
place "$twin"
own="$work/Versos$nl"
place "$own"
[ "$(started_by "$own/lumevaw")" = "$own/LUMEVAW.EXE" ] ||
  fail "the launcher in \"Versos\\n\" starts $(started_by "$own/lumevaw" | od -c | head -n 2)"
fresh_home
menu "$own" >/dev/null || fail "lumevaw-menu in \"Versos\\n\" failed"
[ "$(started_by gio launch "$entry")" = "$own/LUMEVAW.EXE" ] ||
  fail "the menu entry written in \"Versos\\n\" starts another program: $(grep ^Exec= "$entry")"
pass "in a folder whose name ends in a newline, the launcher and the menu entry start its own program, not its twin's"

# ---- Names a menu entry must spell, or cannot hold ----
works=(
  "Versos 100% fé"
  "Salmos${tab}e hinos"
  "Linha${nl}quebrada"
  "Retorno${cr}"
  "Versos \"de\" \$HOME \`e\` 'aspas' \\ fé"
)
for name in "${works[@]}"; do
  folder="$work/$name"
  place "$folder"
  fresh_home
  menu "$folder" >"$work/out" 2>&1 || fail "lumevaw-menu in $(printf %q "$name") failed: $(cat "$work/out")"
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate on the entry for $(printf %q "$name"): $report"
  [ "$(started_by gio launch "$entry")" = "$folder/LUMEVAW.EXE" ] ||
    fail "GLib does not start the program of $(printf %q "$name") from the entry: $(grep -E '^(Try)?Exec=' "$entry")"
  rm -rf "$folder"
done
pass "entries for names with %, a tab, a newline, a carriage return, quotes, \$, backquotes and a backslash are valid and start the folder's program under gio launch"

refused=("Vers"$'\xe9'"os" "Sinal"$'\a')
reasons=(UTF-8 controle)
for i in "${!refused[@]}"; do
  name=${refused[i]}
  folder="$work/$name"
  place "$folder"
  fresh_home
  if menu "$folder" >"$work/out" 2>&1; then
    fail "lumevaw-menu in $(printf %q "$name") said it worked: $(cat "$work/out")"
  fi
  grep -q "${reasons[i]}" "$work/out" ||
    fail "lumevaw-menu in $(printf %q "$name") does not say why (${reasons[i]}): $(cat "$work/out")"
  left=$(find "$data" -mindepth 1)
  [ -z "$left" ] || fail "lumevaw-menu in $(printf %q "$name") refused, yet wrote: $left"
  rm -rf "$folder"
done
pass "names that no entry can hold (not UTF-8, a control character) are refused with their reason, and nothing is written"

# ---- Links planted where the entry and the icons go ----
folder="$work/Lumeva"
place "$folder"
fresh_home
icon=icons/hicolor/48x48/apps/$id.png
other_icon=icons/hicolor/64x64/apps/$id.png
mkdir -p "$data/applications" "$data/$(dirname "$icon")" "$data/$(dirname "$other_icon")"
echo "meus versos" >"$home/precious.txt"
echo "minha foto" >"$home/precious.png"
mkdir "$home/Documentos"
ln -s "$home/precious.txt" "$entry"
ln -s "$home/precious.png" "$data/$icon"
ln -s "$home/Documentos" "$data/$other_icon"
menu "$folder" >/dev/null || fail "lumevaw-menu over planted links failed"
if [ "$(cat "$home/precious.txt")" != "meus versos" ] || [ "$(tr -d '\0' <"$home/precious.png")" != "minha foto" ] ||
  [ -n "$(ls -A "$home/Documentos")" ]; then
  fail "lumevaw-menu wrote through a link planted at the entry or an icon"
fi
for planted in "$entry" "$data/$icon" "$data/$other_icon"; do
  if [ ! -f "$planted" ] || [ -L "$planted" ]; then
    fail "the link planted at $planted was not replaced"
  fi
done
cmp -s "$data/$icon" "$folder/share/$icon" || fail "the icon in place of a planted link is not the folder's"
pass "links planted at the entry and at icons, to a file or a folder, are replaced; what they pointed at stays as it was"

# ---- What --remover takes out ----
# In a fresh data folder, it leaves that folder as it found it: no entry,
# no icon, no cache, no folder.
fresh_home
menu "$folder" >/dev/null || fail "lumevaw-menu failed"
menu "$folder" --remover >"$work/out" || fail "lumevaw-menu --remover failed: $(cat "$work/out")"
left=$(find "$data" -mindepth 1)
[ -z "$left" ] || fail "lumevaw-menu --remover left in a data folder it found empty: $left"
# Folders that were there before, and other programs' files, stay.
fresh_home
mkdir -p "$data/applications" "$data/icons/hicolor/48x48/apps"
echo "outro" >"$data/icons/hicolor/48x48/apps/outro.png"
menu "$folder" >/dev/null || fail "lumevaw-menu failed"
menu "$folder" --remover >/dev/null || fail "lumevaw-menu --remover failed"
if [ ! -d "$data/applications" ] || [ -n "$(ls -A "$data/applications")" ]; then
  fail "--remover took out the applications folder it found, or left something in it: $(ls -A "$data/applications")"
fi
[ "$(cat "$data/icons/hicolor/48x48/apps/outro.png")" = outro ] || fail "--remover took another program's icon"
left=$(cd "$data" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./applications ./icons ./icons/hicolor ./icons/hicolor/48x48 ./icons/hicolor/48x48/apps ./icons/hicolor/48x48/apps/outro.png " ] ||
  fail "--remover left other than what it found: $left"
pass "--remover leaves the data folder as it found it: what it made goes, folders and files it found stay"

# Not through a folder that became a link, to wherever it points.
fresh_home
menu "$folder" >/dev/null || fail "lumevaw-menu failed"
mkdir -p "$home/Fotos/apps"
echo "minha foto" >"$home/Fotos/apps/$id.png"
rm -rf "$data/icons/hicolor/64x64"
ln -s "$home/Fotos" "$data/icons/hicolor/64x64"
menu "$folder" --remover >/dev/null 2>&1 || true
[ "$(cat "$home/Fotos/apps/$id.png" 2>/dev/null)" = "minha foto" ] ||
  fail "--remover deleted a file through the linked folder icons/hicolor/64x64"
[ ! -e "$entry" ] || fail "--remover kept the entry"
pass "--remover deletes nothing through a linked folder"

# Not another folder's entry: a copy of the folder removes nothing of the
# folder that is in the menu.
fresh_home
other="$work/Outra cópia"
place "$other"
menu "$folder" >/dev/null || fail "lumevaw-menu failed"
cp "$entry" "$work/entry.before"
menu "$other" --remover >"$work/out" 2>&1 || fail "lumevaw-menu --remover in another folder failed: $(cat "$work/out")"
cmp -s "$entry" "$work/entry.before" || fail "--remover in another folder took out or changed the entry of $folder"
cmp -s "$data/$icon" "$folder/share/$icon" || fail "--remover in another folder took out the icons"
grep -q 'outra pasta' "$work/out" || fail "--remover in another folder does not say the entry is another folder's: $(cat "$work/out")"
pass "--remover in another folder leaves the entry and the icons of the folder in the menu, and says so"

# ---- Relative base folders are ignored ----
fresh_home
mkdir "$work/here"
in_here() { (cd "$work/here" && XDG_DATA_HOME=dados XDG_CONFIG_HOME=config HOME=$home "$folder/lumevaw-menu" "$@"); }
in_here >/dev/null || fail "lumevaw-menu with a relative XDG_DATA_HOME failed"
[ -z "$(ls -A "$work/here")" ] || fail "lumevaw-menu wrote under the working folder: $(ls -A "$work/here")"
[ -f "$entry" ] || fail "with a relative XDG_DATA_HOME, the entry is not in ~/.local/share"
in_here --ao-iniciar >/dev/null || fail "lumevaw-menu --ao-iniciar with a relative XDG_CONFIG_HOME failed"
[ -z "$(ls -A "$work/here")" ] || fail "lumevaw-menu --ao-iniciar wrote under the working folder: $(ls -A "$work/here")"
[ -f "$home/.config/autostart/$id.desktop" ] || fail "with a relative XDG_CONFIG_HOME, the entry is not in ~/.config/autostart"
pass "relative XDG_DATA_HOME and XDG_CONFIG_HOME are ignored, as the base folder rules say"
