#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the .deb installs and declares: every file with its mode and, for a
# link, its target; the conffiles; the fields of its control file; the debug
# symbols beside it; the binaries' hardening; and that the desktop's files
# pass their validators and agree with one another and with the app id.
#
#   deb_contents.sh OUT SOURCE_DIR VERSION APP_ID
set -euo pipefail
out=${1:?the folder make_packages.sh filled}
source_dir=${2:?the source folder}
version=${3:?the program version}
id=${4:?the app id}

source "$(dirname "$0")/qa_lib.sh"

deb=$(echo "$out"/debian/lumevaw_*.deb)
root=$out/root
folder=/usr/lib/lumevaw
# The package's upstream version is the program's; its Debian revision is
# the changelog's.
revision=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
revision=${revision##*-}
[ "$(basename "$deb")" = "lumevaw_${version}-${revision}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is $(basename "$deb"), not of version $version-$revision"
dbgsym=$(echo "$out"/debian/lumevaw-dbgsym_*.deb)
[ -f "$dbgsym" ] || fail "no debug symbol package beside $(basename "$deb")"
# The package's build makes the program and the checker alone: none of the
# tests or benchmarks, which the project's own test run builds.
built=$(cd "$out"/debian/lumevaw/obj-*/ &&
  find . -path ./CMakeFiles -prune -o -type f -perm -u+x -print | sort | tr '\n' ' ')
[ "$built" = "./lumevaw_icon_sizes ./program/LUMEVAW.EXE ./program/lumevaw-biblias ./program/lumevaw-check " ] ||
  fail "the package's build links more than the program, the checkers and the icon tool: $built"
pass "$(basename "$deb") and $(basename "$dbgsym"), from a build of the program and the checker alone"

# Every option debian/rules gives the build is one the build reads (CMake
# lists the others; those of debhelper's own are left aside).
unused=$(sed -n '/Manually-specified variables were not used by the project:/,/^--/p' \
  "$out/dpkg-buildpackage.log" | grep -Eo '^ +[A-Z][A-Z0-9_]+' |
  grep -Ev '^ +(CMAKE_EXPORT_NO_PACKAGE_REGISTRY|CMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY|FETCHCONTENT_FULLY_DISCONNECTED)$' ||
  true)
[ -z "$unused" ] || fail "debian/rules sets options that no build file reads:$unused"
# The checker is built with the hardening flags too, though it makes no
# checked call (the lintian override of hardening-no-fortify-functions).
unfortified=$(cd "$out"/debian/lumevaw/obj-*/ && python3 -c '
import json
for entry in json.load(open("compile_commands.json")):
    if "/src/checker/" in entry["file"] and "-D_FORTIFY_SOURCE=2" not in entry["command"].split():
        print(entry["file"])')
[ -z "$unfortified" ] || fail "built without -D_FORTIFY_SOURCE=2: $unfortified"
pass "the build reads every option of debian/rules; the checker is built with _FORTIFY_SOURCE"

# ---- Every file, with its mode, owner and, for a link, its target ----
expected=(
  "-rwxr-xr-x root/root $folder/LUMEVAW.EXE"
  "-rwxr-xr-x root/root $folder/lumevaw-check"
  "-rwxr-xr-x root/root $folder/lumevaw"
  "-rwxr-xr-x root/root $folder/lumevaw-menu"
  "lrwxrwxrwx root/root $folder/LUMEVAW.TXT -> /etc/lumevaw/LUMEVAW.TXT"
  "-rw-r--r-- root/root /etc/lumevaw/LUMEVAW.TXT"
  "lrwxrwxrwx root/root /usr/bin/lumevaw -> ../lib/lumevaw/LUMEVAW.EXE"
  "lrwxrwxrwx root/root /usr/bin/lumevaw-check -> ../lib/lumevaw/lumevaw-check"
  "lrwxrwxrwx root/root /usr/bin/lumevaw-menu -> ../lib/lumevaw/lumevaw-menu"
  "-rw-r--r-- root/root /usr/share/applications/$id.desktop"
  "-rw-r--r-- root/root /usr/share/metainfo/$id.metainfo.xml"
  "-rw-r--r-- root/root /usr/share/doc/lumevaw/copyright"
  "-rw-r--r-- root/root /usr/share/doc/lumevaw/changelog.Debian.gz"
  "-rw-r--r-- root/root /usr/share/lintian/overrides/lumevaw"
)
for page in lumevaw lumevaw-check lumevaw-menu; do
  expected+=("-rw-r--r-- root/root /usr/share/man/man1/$page.1.gz"
    "-rw-r--r-- root/root /usr/share/man/pt_BR/man1/$page.1.gz")
done
for size in 16 22 24 32 48 64 128 256; do
  expected+=("-rw-r--r-- root/root /usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
# dpkg-deb -c: mode owner size date time path [-> target]
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $3 = $4 = $5 = ""; print }' |
  sed -e 's/  */ /g' -e 's| \./| /|')
diff <(printf '%s\n' "${expected[@]}" | sort) <(sort <<<"$actual") >&2 ||
  fail "the .deb's files differ from the expected ones (< expected, > found)"
pass "the program folder in $folder with its verse file in /etc, the commands, the desktop's files, the manual pages and the documents"

bad_dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$bad_dirs" ] || fail "folders with other modes or owners: $bad_dirs"
pass "every folder is drwxr-xr-x root/root"

control=$(mktemp -d)
trap 'rm -rf "$control"' EXIT
dpkg-deb -e "$deb" "$control"
[ "$(cat "$control/conffiles")" = /etc/lumevaw/LUMEVAW.TXT ] ||
  fail "conffiles: $(cat "$control/conffiles" 2>/dev/null)"
pass "conffiles: /etc/lumevaw/LUMEVAW.TXT alone, so an upgrade keeps edited verses and purge removes them"

cmp "$root/etc/lumevaw/LUMEVAW.TXT" "$source_dir/data/LUMEVAW.TXT" ||
  fail "the installed verse file is not the sample verse file"
for binary in LUMEVAW.EXE lumevaw-check; do
  dynamic=$(readelf -d "$root$folder/$binary")
  # No search path of its own: the program takes only the system's libraries.
  ! grep -Eq 'R(UN)?PATH' <<<"$dynamic" || fail "$binary has a library search path"
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$binary is not linked with -z now"
  [[ "$(file -b "$root$folder/$binary")" == *"pie executable"*", stripped"* ]] ||
    fail "$binary is no stripped position-independent executable: $(file -b "$root$folder/$binary")"
done
# The program calls functions of the C library whose buffer sizes the
# compiler knows: those calls are the checked ones.
symbols=$(readelf --dyn-syms -W "$root$folder/LUMEVAW.EXE")
grep -q '__[a-z]*printf_chk@' <<<"$symbols" ||
  fail "LUMEVAW.EXE calls no checked C library function: built without _FORTIFY_SOURCE?"
pass "the sample verse file; stripped PIE binaries, bound at start, with fortified calls, no library search path"

# ---- The control file ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumevaw ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-$revision" ] || fail "Version: $(field Version), expected $version-$revision"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
# English, not Portuguese: no word of the program's own language in it.
! grep -qiE '\b(versículo|mostra|arquivo|escolhido)\b' <<<"$description" ||
  fail "the description is not in English: $description"
pass "Package lumevaw, Version $version-$revision, Architecture $(field Architecture), an English description"

depends=$(field Depends)
declare -A declared=()
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  name=$(awk '{ print $1 }' <<<"$entry")
  declared[$name]=1
  # Every name must be a real package: this machine has them all, as the
  # program runs here.
  dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no installed package"
done
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation fonts-dejavu-core; do
  [ -n "${declared[$needed]:-}" ] || fail "Depends lacks $needed: $depends"
done
pass "Depends: $depends"

grep -q '^License: MIT$' "$root/usr/share/doc/lumevaw/copyright" ||
  fail "the copyright file names no MIT licence"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/lumevaw/copyright" || fail "the copyright file is not machine-readable"
pass "a machine-readable copyright file with the MIT licence"

# ---- The desktop's files ----
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Name)" = "Lumeva For Windows" ] || fail "Name=$(key Name)"
[ "$(key Type)" = Application ] || fail "Type=$(key Type)"
[ -L "$root/usr/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not the command the package installs"
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon)"
pass "desktop entry valid: Name, Exec of the installed command, Icon of the installed icons"

for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  description=$(file -b "$icon")
  [[ "$description" == "PNG image data, $size x $size, "* ]] || fail "$icon: $description"
done
pass "icons of 16, 22, 24, 32, 48, 64, 128 and 256 pixels"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metadata"
# The tree as a whole: the metadata's launchable is the installed desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
for expected in "<id>$id</id>" "<project_license>MIT</project_license>" "<release version=\"$version\"" \
  '<binary>lumevaw</binary>' '<binary>lumevaw-check</binary>' '<binary>lumevaw-menu</binary>' '<content_rating type="oars-1.1"' \
  '<summary xml:lang="pt_BR">'; do
  grep -qF "$expected" "$metainfo" || fail "the metadata lacks $expected"
done
pass "AppStream metadata valid: id, MIT licence, release $version, both commands, rating, Portuguese"

# A reader whose language is pt, not pt_BR, gets the same Portuguese.
for lang in pt_BR pt; do
  grep "^[A-Za-z]*\[$lang\]=" "$desktop" | sed "s/\[$lang\]=/[]=/" >"$out/desktop.$lang"
done
{ [ -s "$out/desktop.pt_BR" ] && cmp -s "$out/desktop.pt_BR" "$out/desktop.pt"; } ||
  fail "the desktop entry's pt texts are not its pt_BR ones: $(diff "$out/desktop.pt_BR" "$out/desktop.pt")"
python3 - "$metainfo" <<'PY' || fail "the metadata's pt texts are not its pt_BR ones"
import sys
import xml.etree.ElementTree as ET
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
def texts(lang):
    return sorted((e.tag, " ".join("".join(e.itertext()).split()))
                  for e in ET.parse(sys.argv[1]).iter() if e.get(LANG) == lang)
sys.exit(0 if texts("pt_BR") and texts("pt_BR") == texts("pt") else 1)
PY
pass "the desktop entry and the metadata say to pt readers what they say to pt_BR readers"

# The notes of the release, the changelog's and the metadata's, name what
# users got.
notes=$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo")
changelog=$(zcat "$root/usr/share/doc/lumevaw/changelog.Debian.gz")
for feature in lumevaw-menu --pasta-pessoal --ao-iniciar --nao-iniciar lumevaw-check --fix --import; do
  grep -qF -- "$feature" <<<"$notes" || fail "the metadata's release notes do not name $feature"
  grep -qF -- "$feature" <<<"$changelog" || fail "changelog.Debian does not name $feature"
done
pass "the release notes and changelog.Debian name lumevaw-menu, the personal folder, the login, --fix and --import"

for page in man1/lumevaw man1/lumevaw-check man1/lumevaw-menu pt_BR/man1/lumevaw pt_BR/man1/lumevaw-check \
  pt_BR/man1/lumevaw-menu; do
  manual=$root/usr/share/man/$page.1.gz
  warnings=$(zcat "$manual" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
zgrep -q '^\.SH NAME' "$root/usr/share/man/man1/lumevaw.1.gz" || fail "man1/lumevaw is not English"
zgrep -q '^\.SH NOME' "$root/usr/share/man/pt_BR/man1/lumevaw.1.gz" || fail "pt_BR/man1/lumevaw is not Portuguese"
pass "manual pages of the three commands, English and Portuguese, formatted without a warning"

# ---- lumevaw-biblias: the Bibles' program alone, tied to lumevaw's version ----
bibles=$(echo "$out"/debian/lumevaw-biblias_*.deb)
[ -f "$bibles" ] || fail "no lumevaw-biblias package beside $(basename "$deb")"
listing=$(dpkg-deb -c "$bibles" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
[ "$listing" = "$(printf '%s\n' \
  "-rw-r--r-- root/root ./usr/share/doc/lumevaw-biblias/changelog.Debian.gz" \
  "-rw-r--r-- root/root ./usr/share/doc/lumevaw-biblias/copyright" \
  "-rw-r--r-- root/root ./usr/share/lintian/overrides/lumevaw-biblias" \
  "-rw-r--r-- root/root ./usr/share/man/man1/lumevaw-biblias.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/pt_BR/man1/lumevaw-biblias.1.gz" \
  "-rwxr-xr-x root/root ./usr/lib/lumevaw/lumevaw-biblias" | sort)" ] ||
  fail "lumevaw-biblias holds: $listing"
depends=$(dpkg-deb -f "$bibles" Depends)
grep -qF "lumevaw (= $version-$revision)" <<<"$depends" || fail "lumevaw-biblias Depends: $depends"
grep -q 'libsword' <<<"$depends" || fail "lumevaw-biblias does not depend on the SWORD library: $depends"
! grep -q sword <<<"$(dpkg-deb -f "$deb" Depends)" || fail "lumevaw depends on the SWORD library"
[ ! -e "$root$folder/lumevaw-biblias" ] || fail "lumevaw itself carries lumevaw-biblias"
pass "$(basename "$bibles"): lumevaw-biblias in $folder, its manual pages; Depends: $depends"
