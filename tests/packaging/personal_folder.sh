#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The personal folder that the Debian package's lumevaw-menu makes for a
# user who wants verses of their own without root, run from a copy of the
# unpacked .deb with a private HOME:
# - --help names the options; with no option it writes nothing;
# - --pasta-pessoal makes ~/Lumeva (or the folder it is told, relative to the
#   working folder) with copies of the program, the checker, the launcher,
#   lumevaw-menu and the desktop's files, a copy of the system's verses, and
#   a valid menu entry of its own that starts that folder's launcher;
# - run again after an upgrade, it brings the new program and keeps the
#   user's verse file, whether a file or a link;
# - a folder that holds other things, or whose name no entry can hold, is
#   refused, and nothing is written;
# - the folder's own lumevaw-menu takes it out of the menu again.
#
#   personal_folder.sh OUT APP_ID
set -euo pipefail
out=$(realpath "${1:?the folder make_packages.sh filled}")
id=${2:?the app id}

source "$(dirname "$0")/qa_lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS DISPLAY
export LC_ALL=C.UTF-8

# The unpacked .deb, its program folder's LUMEVAW.TXT pointing at the copy's
# own /etc file.
root=$work/root
cp -a "$out/root" "$root"
system=$root/usr/lib/lumevaw
ln -sfn "$root/etc/lumevaw/LUMEVAW.TXT" "$system/LUMEVAW.TXT"
command=$root/usr/bin/lumevaw-menu
if [ ! -L "$command" ] || [ ! -x "$command" ]; then
  fail "the package has no command lumevaw-menu"
fi

fresh_home() {
  rm -rf "${work:?}/home"
  mkdir -p "$work/home/.local/share"
  home=$work/home
  entry=$home/.local/share/applications/$id.desktop
}
menu() { HOME=$home "$command" "$@"; }

fresh_home
help=$(menu --help) || fail "lumevaw-menu --help failed"
for option in --pasta-pessoal --ao-iniciar --nao-iniciar; do
  grep -q -- "$option" <<<"$help" || fail "lumevaw-menu --help does not name $option: $help"
done
menu >"$work/out" || fail "lumevaw-menu with no option failed: $(cat "$work/out")"
grep -q -- --pasta-pessoal "$work/out" || fail "lumevaw-menu with no option does not point to --pasta-pessoal: $(cat "$work/out")"
[ -z "$(find "$home" -mindepth 3)" ] || fail "the system's lumevaw-menu with no option wrote: $(find "$home" -mindepth 3)"
pass "the package's lumevaw-menu names --pasta-pessoal, --ao-iniciar and --nao-iniciar, and with no option writes nothing"

# Checks the personal folder FOLDER: the program's files as copies of the
# system's, its desktop's files, and the menu entry that starts its launcher.
check_personal() {
  local folder=$1 file
  for file in LUMEVAW.EXE lumevaw-check lumevaw lumevaw-menu; do
    if [ ! -f "$folder/$file" ] || [ -L "$folder/$file" ] || [ ! -x "$folder/$file" ]; then
      fail "$folder/$file is no program file of its own"
    fi
    cmp -s "$folder/$file" "$system/$file" || fail "$folder/$file is not the system's $file"
  done
  cmp -s "$folder/share/applications/$id.desktop" "$root/usr/share/applications/$id.desktop" ||
    fail "the personal folder has not the system's menu entry"
  for size in 16 22 24 32 48 64 128 256; do
    cmp -s "$folder/share/icons/hicolor/${size}x${size}/apps/$id.png" \
      "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" || fail "the personal folder lacks the $size-pixel icon"
  done
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the personal folder's menu entry"
  [ "$(sed -n 's/^TryExec=//p' "$entry")" = "$folder/lumevaw" ] ||
    fail "the menu entry does not start the personal folder's launcher: $(grep -E '^(Try)?Exec=' "$entry")"
}

# ---- Made, by default in ~/Lumeva ----
menu --pasta-pessoal >"$work/out" || fail "lumevaw-menu --pasta-pessoal failed: $(cat "$work/out")"
personal=$home/Lumeva
check_personal "$personal"
if [ -L "$personal/LUMEVAW.TXT" ] || ! cmp -s "$personal/LUMEVAW.TXT" "$root/etc/lumevaw/LUMEVAW.TXT"; then
  fail "the personal folder's LUMEVAW.TXT is not a copy of the system's verses"
fi
pass "--pasta-pessoal makes ~/Lumeva: the program, the checker, the launcher, lumevaw-menu, the desktop's files, a copy of the verses, and a menu entry that starts it"

# ---- Run again after an upgrade ----
printf '1\r\nSalmos 23:1             O Senhor \xe9 o meu pastor.\r\n' >"$personal/LUMEVAW.TXT"
cp "$personal/LUMEVAW.TXT" "$work/own-verses"
cp "$system/LUMEVAW.EXE" "$work/new-program"
printf 'upgrade' >>"$work/new-program"
mv "$work/new-program" "$system/LUMEVAW.EXE"
printf '1\r\nJo\xe3o 3:16               Porque Deus amou o mundo.\r\n' >"$root/etc/lumevaw/LUMEVAW.TXT"
menu --pasta-pessoal "$personal" >"$work/out" || fail "lumevaw-menu --pasta-pessoal, run again, failed: $(cat "$work/out")"
check_personal "$personal"
cmp -s "$personal/LUMEVAW.TXT" "$work/own-verses" || fail "running --pasta-pessoal again changed the user's verses"
# A verse file that is the user's link stays the link, and its file as it was.
ln -sfn "$work/own-verses" "$personal/LUMEVAW.TXT"
menu --pasta-pessoal "$personal" >/dev/null || fail "lumevaw-menu --pasta-pessoal with a linked verse file failed"
[ "$(readlink "$personal/LUMEVAW.TXT")" = "$work/own-verses" ] || fail "the user's link LUMEVAW.TXT was replaced"
printf '1\r\nSalmos 23:1             O Senhor \xe9 o meu pastor.\r\n' | cmp -s - "$work/own-verses" ||
  fail "the file the user's LUMEVAW.TXT points at was written"
pass "run again after an upgrade, --pasta-pessoal brings the new program and keeps the user's verse file, a file or a link"

# ---- A folder of another name, relative to the working folder ----
fresh_home
(cd "$home" && HOME=$home "$command" --pasta-pessoal "Meus Versículos" >"$work/out") ||
  fail "lumevaw-menu --pasta-pessoal \"Meus Versículos\" failed: $(cat "$work/out")"
check_personal "$home/Meus Versículos"
pass "--pasta-pessoal \"Meus Versículos\" makes that folder below the working folder"

# Its own lumevaw-menu takes it out of the menu again.
HOME=$home "$home/Meus Versículos/lumevaw-menu" --remover >"$work/out" ||
  fail "the personal folder's lumevaw-menu --remover failed: $(cat "$work/out")"
[ ! -e "$entry" ] || fail "the personal folder's lumevaw-menu --remover left the entry"
[ -z "$(find "$home/.local/share" -mindepth 1)" ] || fail "--remover left: $(find "$home/.local/share" -mindepth 1)"
pass "the personal folder's own lumevaw-menu --remover takes its entry out, leaving the data folder as it was"

# A folder that holds a verse file alone becomes the personal folder around it.
fresh_home
mkdir "$home/Versos"
cp "$work/own-verses" "$home/Versos/LUMEVAW.TXT"
menu --pasta-pessoal "$home/Versos" >"$work/out" || fail "--pasta-pessoal around a verse file failed: $(cat "$work/out")"
check_personal "$home/Versos"
cmp -s "$home/Versos/LUMEVAW.TXT" "$work/own-verses" || fail "--pasta-pessoal changed the verse file it found"
pass "--pasta-pessoal in a folder that holds a verse file alone keeps that file as the folder's verses"

# ---- Refused ----
fresh_home
mkdir -p "$home/Documentos"
echo "carta" >"$home/Documentos/carta.txt"
cp "$work/own-verses" "$home/Documentos/LUMEVAW.TXT"
if menu --pasta-pessoal "$home/Documentos" >"$work/out" 2>&1; then
  fail "--pasta-pessoal in a folder of other things said it worked: $(cat "$work/out")"
fi
grep -q 'outras coisas' "$work/out" || fail "--pasta-pessoal does not say why it refuses a folder of other things: $(cat "$work/out")"
[ "$(find "$home/Documentos" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')" = "LUMEVAW.TXT carta.txt " ] ||
  fail "--pasta-pessoal wrote into a folder of other things: $(ls -A "$home/Documentos")"
bad=$home/Vers$'\xe9'os
if menu --pasta-pessoal "$bad" >"$work/out" 2>&1; then
  fail "--pasta-pessoal in a folder named not in UTF-8 said it worked: $(cat "$work/out")"
fi
grep -q UTF-8 "$work/out" || fail "--pasta-pessoal does not say why it refuses a name not in UTF-8: $(cat "$work/out")"
[ ! -e "$bad" ] || fail "--pasta-pessoal made the folder whose name it refused"
[ -z "$(find "$home/.local/share" -mindepth 1)" ] || fail "a refused --pasta-pessoal wrote: $(find "$home/.local/share" -mindepth 1)"
pass "--pasta-pessoal refuses a folder of other things and a name not in UTF-8, and writes nothing"
