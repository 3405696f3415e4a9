#!/usr/bin/env bash
# What the .deb installs and declares: the program folder under /opt, the
# command, the desktop entry, the icons and the software centre's metadata,
# each with its mode; the fields of its control file; and that the desktop's
# files pass their validators and agree with one another.
#
#   deb_contents.sh OUT SOURCE_DIR VERSION HAS_CHECKER(0|1) HAS_CHECKER_MANUAL(0|1)
set -euo pipefail
out=${1:?the folder make_packages.sh filled}
source_dir=${2:?the source folder}
version=${3:?the program version}
has_checker=${4:?whether the build has the checker}
has_checker_manual=${5:?whether the build has the manual page of the checker}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok - $*"; }

deb=$(echo "$out"/packages/*.deb)
root=$out/root
id=org.example.lumevaw
folder=/opt/lumevaw

# ---- Every file, with its mode, owner and, for a link, its target ----
expected=(
  "-rwxr-xr-x root/root $folder/LUMEVAW.EXE"
  "-rw-r--r-- root/root $folder/LUMEVAW.TXT"
  "lrwxrwxrwx root/root /usr/bin/lumevaw -> $folder/LUMEVAW.EXE"
  "-rw-r--r-- root/root /usr/share/applications/$id.desktop"
  "-rw-r--r-- root/root /usr/share/metainfo/$id.metainfo.xml"
)
for size in 16 32 48 64 128 256; do
  expected+=("-rw-r--r-- root/root /usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
if [ "$has_checker" = 1 ]; then
  expected+=(
    "-rwxr-xr-x root/root $folder/lumevaw-check"
    "lrwxrwxrwx root/root /usr/bin/lumevaw-check -> $folder/lumevaw-check"
  )
fi
[ "$has_checker_manual" = 1 ] && expected+=("-rw-r--r-- root/root /usr/share/man/man1/lumevaw-check.1.gz")
# dpkg-deb -c: mode owner size date time path [-> target]
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $3 = $4 = $5 = ""; print }' |
  sed -e 's/  */ /g' -e 's| \./| /|')
diff <(printf '%s\n' "${expected[@]}" | sort) <(sort <<<"$actual") >&2 ||
  fail "the .deb's files differ from the expected ones (< expected, > found)"
pass "the .deb holds the program folder under $folder, the command, the desktop entry, the icons and the metadata"

bad_dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$bad_dirs" ] || fail "folders with other modes or owners: $bad_dirs"
pass "every folder is drwxr-xr-x root/root"

cmp "$root$folder/LUMEVAW.TXT" "$source_dir/data/LUMEVAW.TXT" ||
  fail "the installed verse file is not the sample verse file"
# No search path of its own: the program takes only the system's libraries.
dynamic=$(readelf -d "$root$folder/LUMEVAW.EXE")
! grep -Eq 'R(UN)?PATH' <<<"$dynamic" || fail "the program has a library search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
[[ "$(file -b "$root$folder/LUMEVAW.EXE")" == *", stripped"* ]] || fail "the program is not stripped"
pass "the sample verse file beside a stripped program without a library search path"

# ---- The control file ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumevaw ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or no Description"
pass "Package lumevaw, Version $version, Architecture $(field Architecture)"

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

control=$(mktemp -d)
trap 'rm -rf "$control"' EXIT
dpkg-deb -e "$deb" "$control"
[ "$(cat "$control/conffiles")" = "$folder/LUMEVAW.TXT" ] ||
  fail "conffiles: $(cat "$control/conffiles" 2>/dev/null)"
pass "the verse file is a configuration file: an upgrade keeps the user's verses"

# ---- The desktop's files ----
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Name)" = "Lumeva For Windows" ] || fail "Name=$(key Name)"
[ "$(key Type)" = Application ] || fail "Type=$(key Type)"
[ -L "$root/usr/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not the command the package installs"
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon)"
pass "desktop entry valid: Name, Exec of the installed command, Icon of the installed icons"

for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  description=$(file -b "$icon")
  [[ "$description" == "PNG image data, $size x $size, "* ]] || fail "$icon: $description"
done
pass "icons of 16, 32, 48, 64, 128 and 256 pixels"

appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metadata"
# The tree as a whole: the metadata's launchable is the installed desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
pass "AppStream metadata valid, and its desktop entry is installed"

if [ "$has_checker_manual" = 1 ]; then
  manual=$root/usr/share/man/man1/lumevaw-check.1.gz
  gzip -t "$manual" || fail "the manual page is no gzip file"
  zcat "$manual" | grep -q '^\.TH' || fail "the manual page has no .TH line"
  pass "the manual page of lumevaw-check, compressed"
fi
