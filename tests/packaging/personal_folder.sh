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
# - the folder's own lumevaw-menu takes it out of the menu again;
# - a folder that is not the user's alone, one that --pasta-pessoal did not
#   make (LUMEVAW.EXE beside the user's files), and links below the folder
#   are refused, and nothing is written; 40 runs at once all succeed;
# - the package's lumevaw-menu serves the personal folder that the menu
#   opens; a portable folder's entry and the personal folder's, each put in
#   the other's place, say so, and --remover says how to bring the other back;
# - both commands take --version, and lumevaw-menu names an unknown option
#   as lumevaw-check does.
#
#   personal_folder.sh OUT APP_ID PORTABLE_DIR VERSION
set -euo pipefail
out=$(realpath "${1:?the folder make_packages.sh filled}")
id=${2:?the app id}
portable=$(realpath "${3:?where make_packages.sh unpacked the archive}")
version=${4:?the version}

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
for option in --pasta-pessoal --ao-iniciar --nao-iniciar --help --version; do
  grep -q -- "$option" <<<"$help" || fail "lumevaw-menu --help does not name $option: $help"
done
menu >"$work/out" || fail "lumevaw-menu with no option failed: $(cat "$work/out")"
grep -q -- --pasta-pessoal "$work/out" || fail "lumevaw-menu with no option does not point to --pasta-pessoal: $(cat "$work/out")"
[ -z "$(find "$home" -mindepth 3)" ] || fail "the system's lumevaw-menu with no option wrote: $(find "$home" -mindepth 3)"
pass "the package's lumevaw-menu names --pasta-pessoal, --ao-iniciar, --nao-iniciar, --help and --version, and with no option writes nothing"

# ---- Commands that behave alike ----
for name in lumevaw-menu lumevaw-check; do
  said=$(HOME=$home "$root/usr/bin/$name" --version 2>&1) || fail "$name --version: exit code $?: $said"
  [ "$said" = "$name (Lumeva For Windows) $version" ] || fail "$name --version says: $said"
done
# An unknown option, or one argument too many: told as lumevaw-check tells
# an unknown option, exit code 2, nothing written.
status=0
HOME=$home "$root/usr/bin/lumevaw-check" --foo >/dev/null 2>"$work/check-said" || status=$?
[ "$status" = 2 ] || fail "lumevaw-check --foo: exit code $status"
# Each case: the arguments, then the line that names what is wrong.
wrong=(
  "--foo|opção desconhecida: --foo"
  "--ao-iniciar --foo|opção desconhecida: --foo"
  "--pasta-pessoal $work/A $work/B|argumento a mais: $work/B"
  "Lumeva|argumento a mais: Lumeva"
)
for case in "${wrong[@]}"; do
  read -r -a args <<<"${case%%|*}"
  status=0
  menu "${args[@]}" >"$work/out" 2>"$work/said" || status=$?
  [ "$status" = 2 ] || fail "lumevaw-menu ${args[*]}: exit code $status: $(cat "$work/said")"
  [ ! -s "$work/out" ] || fail "lumevaw-menu ${args[*]} printed: $(cat "$work/out")"
  printf 'lumevaw-menu: %s\n%s\n' "${case#*|}" "$(tail -n 1 "$work/check-said" | sed 's/lumevaw-check/lumevaw-menu/g')" |
    cmp -s - "$work/said" || fail "lumevaw-menu ${args[*]} does not say it as lumevaw-check would: $(cat "$work/said")"
done
if [ -n "$(find "$home" -mindepth 3)" ] || [ -e "$work/A" ] || [ -e "$work/B" ]; then
  fail "lumevaw-menu with wrong arguments wrote: $(find "$home" "$work/A" "$work/B" -mindepth 1 2>/dev/null)"
fi
pass "lumevaw-menu and lumevaw-check --version print the version; an unknown option or argument is named as lumevaw-check names it, exit code 2"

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

# ---- Folders that are not the user's alone, or not made by --pasta-pessoal ----
# Each is refused with its reason; what it held stays, byte for byte, and no
# menu entry is written. A folder of another user's is tried where this test
# runs as root.
fresh_home
refused_folder() {
  local what=$1 folder=$2 reason=$3 before
  before=$(cd "$folder" && find . -printf '%p %y %m\n' -type f -exec md5sum {} + | sort)
  if menu --pasta-pessoal "$folder" >"$work/out" 2>&1; then
    fail "--pasta-pessoal in $what said it worked: $(cat "$work/out")"
  fi
  grep -q -- "$reason" "$work/out" || fail "--pasta-pessoal in $what does not say why ($reason): $(cat "$work/out")"
  [ "$(cd "$folder" && find . -printf '%p %y %m\n' -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "--pasta-pessoal in $what wrote into it: $(ls -lA "$folder")"
  [ ! -e "$entry" ] || fail "--pasta-pessoal in $what wrote the menu entry"
}
for mode in 770 707 777; do
  mkdir -m "$mode" "$home/Aberta$mode"
  refused_folder "a folder of mode $mode" "$home/Aberta$mode" "podem escrever"
done
mkdir -m 777 "$home/Compartilhada"
mkdir "$home/Compartilhada/Lumeva"
refused_folder "a folder inside one that others may write" "$home/Compartilhada/Lumeva" "acima de"
if [ "$(id -u)" = 0 ]; then
  mkdir "$home/Alheia"
  chown 65534:65534 "$home/Alheia"
  refused_folder "another user's folder" "$home/Alheia" "outro usuário"
fi
mkdir "$home/Trabalho"
echo "meu programa" >"$home/Trabalho/LUMEVAW.EXE"
echo "minhas notas" >"$home/Trabalho/notes.odt"
refused_folder "a folder of the user's with a LUMEVAW.EXE" "$home/Trabalho" "outras coisas"
mkdir "$home/Portátil"
cp -a "$(echo "$portable"/*)/." "$home/Portátil"
refused_folder "a portable folder" "$home/Portátil" "outras coisas"
pass "--pasta-pessoal refuses a folder that others may write or that is not the user's, and one that it did not make (LUMEVAW.EXE among the user's files, a portable folder), and writes nothing"

# A personal folder made by the earlier lumevaw-menu, which left no mark,
# is renewed all the same.
fresh_home
menu --pasta-pessoal >/dev/null || fail "--pasta-pessoal failed"
rm "$home/Lumeva/.lumevaw-pasta-pessoal"
menu --pasta-pessoal >"$work/out" 2>&1 || fail "--pasta-pessoal in an earlier personal folder failed: $(cat "$work/out")"
check_personal "$home/Lumeva"
pass "--pasta-pessoal renews a personal folder that the earlier lumevaw-menu made"

# ---- Links below the personal folder ----
# A refresh through a folder of the personal folder that became a link
# writes nothing where it points.
for linked in share share/applications "share/icons/hicolor/48x48/apps"; do
  fresh_home
  menu --pasta-pessoal >/dev/null || fail "--pasta-pessoal failed"
  elsewhere=$home/Outra
  mkdir -p "$elsewhere"
  echo "meu arquivo" >"$elsewhere/keep"
  case $linked in
    share) mkdir -p "$elsewhere/applications" && echo "minha entrada" >"$elsewhere/applications/$id.desktop" ;;
    share/applications) echo "minha entrada" >"$elsewhere/$id.desktop" ;;
    *) echo "minha foto" >"$elsewhere/$id.png" ;;
  esac
  before=$(cd "$elsewhere" && find . -type f -exec md5sum {} + | sort)
  rm -rf "${home:?}/Lumeva/$linked"
  ln -s "$elsewhere" "$home/Lumeva/$linked"
  if menu --pasta-pessoal >"$work/out" 2>&1; then
    fail "--pasta-pessoal with $linked a link said it worked: $(cat "$work/out")"
  fi
  grep -q "link" "$work/out" || fail "--pasta-pessoal with $linked a link does not say why: $(cat "$work/out")"
  [ "$(cd "$elsewhere" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "--pasta-pessoal wrote through the link $linked: $(ls -lAR "$elsewhere")"
done
pass "--pasta-pessoal writes nothing through share, share/applications or an icon folder of the personal folder that became a link"

# ---- Runs at once ----
for start in fresh made; do
  fresh_home
  [ "$start" = fresh ] || menu --pasta-pessoal >/dev/null || fail "--pasta-pessoal failed"
  pids=()
  for i in $(seq 40); do
    menu --pasta-pessoal >"$work/run$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[i]}" || fail "one of 40 runs of --pasta-pessoal at once ($start) failed: $(cat "$work/run$((i + 1))")"
  done
  ! grep -l 'File exists' "$work"/run* >/dev/null || fail "a run at once said: $(grep -h 'File exists' "$work"/run*)"
  check_personal "$home/Lumeva"
  [ -z "$(find "$home/Lumeva" "$home/.local/share" -name '.lumevaw.*' -o -name '.LUMEVAW.*' -o -name ".$id.*")" ] ||
    fail "40 runs at once left temporary files: $(find "$home" -name '.lumevaw.*' -o -name '.LUMEVAW.*')"
done
pass "40 runs of --pasta-pessoal at once all succeed, into a new folder and into one made before, and leave a whole personal folder"

# ---- The package's lumevaw-menu with a personal folder ----
fresh_home
menu --pasta-pessoal "$home/Versículos" >"$work/made" || fail "--pasta-pessoal failed"
personal=$home/Versículos
cp "$entry" "$work/entry.before"
menu >"$work/out" || fail "lumevaw-menu with a personal folder failed: $(cat "$work/out")"
grep -qF "$personal" "$work/out" || fail "lumevaw-menu with no option does not name the personal folder: $(cat "$work/out")"
grep -qF "$personal/lumevaw-menu --remover" "$work/out" ||
  fail "lumevaw-menu with no option does not name the personal folder's command: $(cat "$work/out")"
! grep -q "Para ter versículos só seus" "$work/out" || fail "lumevaw-menu tells a user who has a personal folder to make one"
cmp -s "$entry" "$work/entry.before" || fail "lumevaw-menu with no option changed the menu entry"
[ ! -e "$home/.config" ] || fail "lumevaw-menu with no option wrote into ~/.config"
if menu --remover >"$work/out" 2>&1; then fail "the package's lumevaw-menu --remover said it worked"; fi
grep -qF "$personal/lumevaw-menu --remover" "$work/out" || fail "the package's --remover does not name the personal folder's command: $(cat "$work/out")"
# --pasta-pessoal without a folder renews the one the menu opens.
menu --pasta-pessoal >"$work/out" || fail "--pasta-pessoal with a personal folder in the menu failed: $(cat "$work/out")"
[ ! -e "$home/Lumeva" ] || fail "--pasta-pessoal made ~/Lumeva beside the personal folder that the menu opens"
check_personal "$personal"
pass "the package's lumevaw-menu names the personal folder that the menu opens and its command; --pasta-pessoal renews that folder"

# Every text the menu script showed says versículo, never verso.
! grep -qiwE 'versos?' <<<"$help$(cat "$work/made" "$work/out")" ||
  fail "lumevaw-menu says verso: $(grep -iwE 'versos?' <<<"$help$(cat "$work/made" "$work/out")")"
pass "lumevaw-menu's help and messages say versículo"

# ---- A portable folder's entry and the personal folder's ----
folder="$work/Portátil"
cp -a "$(echo "$portable"/*)" "$folder"
HOME=$home "$folder/lumevaw-menu" >"$work/out" || fail "the portable folder's lumevaw-menu failed"
grep -qF "abria $personal/lumevaw" "$work/out" || fail "the portable folder's lumevaw-menu does not say whose entry it replaced: $(cat "$work/out")"
HOME=$home "$personal/lumevaw-menu" --remover >"$work/out" || fail "the personal folder's --remover failed"
grep -qF "$folder/lumevaw-menu --remover" "$work/out" || fail "--remover of the replaced folder does not say how to take the other out: $(cat "$work/out")"
HOME=$home "$folder/lumevaw-menu" --remover >"$work/out" || fail "the portable folder's --remover failed"
grep -qxF "  $personal/lumevaw-menu" "$work/out" || fail "--remover does not say how to bring the personal folder's entry back: $(cat "$work/out")"
HOME=$home "$personal/lumevaw-menu" >/dev/null || fail "the personal folder's lumevaw-menu failed"
[ "$(sed -n 's/^TryExec=//p' "$entry")" = "$personal/lumevaw" ] || fail "the command --remover gave does not bring the personal folder's entry back"
# The other way round.
HOME=$home "$folder/lumevaw-menu" >/dev/null || fail "the portable folder's lumevaw-menu failed"
HOME=$home "$personal/lumevaw-menu" --remover >/dev/null || fail "the personal folder's --remover failed"
menu --pasta-pessoal "$personal" >"$work/out" || fail "--pasta-pessoal failed"
grep -qF "abria $folder/lumevaw" "$work/out" || fail "--pasta-pessoal does not say whose entry it replaced: $(cat "$work/out")"
HOME=$home "$personal/lumevaw-menu" --remover >"$work/out" || fail "the personal folder's --remover failed"
grep -qxF "  $folder/lumevaw-menu" "$work/out" || fail "--remover does not say how to bring the portable folder's entry back: $(cat "$work/out")"
pass "a portable folder's entry and a personal folder's, each put in the other's place, say which entry they replaced, and --remover says how to bring it back"
