#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable program folder: the .tar.gz unpacks to one folder holding the
# program with the sample verse file beside it, the checker, the launcher,
# the menu script, the instructions, the licence and the desktop's files,
# and `cmake --install` lays out the same files. Its menu script, run with a
# private HOME from a folder whose name has spaces and accents, writes a
# valid menu entry that starts the folder's launcher, and the icons, and
# takes them out again.
#
#   program_folder.sh OUT PORTABLE_DIR SOURCE_DIR APP_ID
set -euo pipefail
out=${1:?the folder make_packages.sh filled}
portable=${2:?where make_packages.sh unpacked the archive}
source_dir=${3:?the source folder}
id=${4:?the app id}

source "$(dirname "$0")/qa_lib.sh"

# Files of a folder, one a line: mode and path below the folder.
listing() { (cd "$1" && find . -mindepth 1 ! -type d -printf '%M %P\n' | sort); }

expected=(
  "-rwxr-xr-x LUMEVAW.EXE"
  "-rw-r--r-- LUMEVAW.TXT"
  "-rwxr-xr-x lumevaw-check"
  "-rwxr-xr-x lumevaw"
  "-rwxr-xr-x lumevaw-menu"
  "-rw-r--r-- LEIAME.txt"
  "-rw-r--r-- LICENSE"
  "-rw-r--r-- share/applications/$id.desktop"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("-rw-r--r-- share/icons/hicolor/${size}x${size}/apps/$id.png")
done
expected_listing=$(printf '%s\n' "${expected[@]}" | sort)

shopt -s nullglob
top=("$portable"/*)
if [ ${#top[@]} -ne 1 ] || [ ! -d "${top[0]}" ]; then
  fail "the archive does not hold one folder: ${top[*]}"
fi
folder=${top[0]}
[[ "$(basename "$folder")" == lumevaw-* ]] || fail "the archive's folder is $(basename "$folder")"
diff <(echo "$expected_listing") <(listing "$folder") >&2 ||
  fail "the archive's folder differs from the program folder (< expected, > found)"
pass "the archive holds one folder, $(basename "$folder"), with the program, its verse file, the launcher, the menu script and the instructions"

diff <(echo "$expected_listing") <(listing "$out/install") >&2 ||
  fail "cmake --install lays out other files (< expected, > found)"
pass "cmake --install lays out the same program folder"

for f in "$folder" "$out/install"; do
  cmp "$f/LUMEVAW.TXT" "$source_dir/data/LUMEVAW.TXT" || fail "$f/LUMEVAW.TXT is not the sample"
  cmp "$f/LICENSE" "$source_dir/LICENSE" || fail "$f/LICENSE is not the project's licence"
done
for told in './lumevaw-menu' './lumevaw-menu --ao-iniciar' './lumevaw-menu --nao-iniciar' 'lumevaw-check --fix'; do
  grep -qF -- "$told" "$folder/LEIAME.txt" || fail "LEIAME.txt does not tell of $told"
done
pass "the sample verse file, the licence and the instructions in both"

# ---- The menu script, for a user whose HOME is private ----
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$home/.local/share
entry=$data/applications/$id.desktop
menu() { env -u XDG_DATA_HOME HOME="$home" "$folder/lumevaw-menu" "$@"; }

menu >"$home/install.log" 2>&1 || fail "lumevaw-menu failed: $(cat "$home/install.log")"
[ -f "$entry" ] || fail "lumevaw-menu wrote no $entry: $(cat "$home/install.log")"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the written entry"
exec_value=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_value" = "\"$folder/lumevaw\"" ] || fail "Exec=$exec_value, not the quoted launcher of $folder"
[ "$(sed -n 's/^TryExec=//p' "$entry")" = "$folder/lumevaw" ] || fail "TryExec does not name the launcher"
for size in 16 22 24 32 48 64 128 256; do
  cmp "$data/icons/hicolor/${size}x${size}/apps/$id.png" \
    "$folder/share/icons/hicolor/${size}x${size}/apps/$id.png" || fail "icon of $size pixels not installed"
done
pass "lumevaw-menu writes a valid entry whose Exec quotes the launcher in \"$(basename "$(dirname "$folder")")\", and the icons"

menu --remover >"$home/remove.log" 2>&1 || fail "lumevaw-menu --remover failed: $(cat "$home/remove.log")"
left=$(find "$data" -type f -name "$id*")
[ -z "$left" ] || fail "lumevaw-menu --remover left: $left"
pass "lumevaw-menu --remover takes the entry and the icons out again"

# Characters that the entry's quoting must escape: a copy of the folder under
# such a name still gets a valid entry that names it exactly.
odd="$home/Versos \"de\" \$HOME \`e\` 100% \\ fé"
cp -a "$folder" "$odd"
env -u XDG_DATA_HOME HOME="$home" "$odd/lumevaw-menu" >/dev/null || fail "lumevaw-menu in $odd failed"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry for $odd"
# The desktop unescapes the string (\\ to \) and %% to %; then the quoted
# command line reads as the shell reads it. A path with a % is started by
# /bin/sh (GLib looks for the program before it undoes %%).
command=$(sed -n 's/^Exec=//p' "$entry" | sed -e 's/\\\\/\\/g' -e 's/%%/%/g')
words=()
eval "words=($command)"
if [ "${#words[@]}" != 2 ] || [ "${words[0]}" != /bin/sh ] || [ "${words[1]}" != "$odd/lumevaw" ]; then
  fail "the entry's Exec reads back as ${words[*]}, not /bin/sh $odd/lumevaw"
fi
pass "a folder named with quotes, \$, backquotes, % and a backslash gets an Exec that reads back exactly"
