#!/usr/bin/env bash
# The portable program folder: the .tar.gz unpacks to one folder holding the
# program with the sample verse file beside it, and `cmake --install` lays out
# the same files; the desktop's files belong to the .deb alone.
#
#   program_folder.sh OUT SOURCE_DIR HAS_CHECKER(0|1)
set -euo pipefail
out=${1:?the folder make_packages.sh filled}
source_dir=${2:?the source folder}
has_checker=${3:?whether the build has the checker}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok - $*"; }

# Files of a folder, one a line: mode and path below the folder.
listing() { (cd "$1" && find . -mindepth 1 -printf '%M %P\n' | sort); }

expected=(
  "-rwxr-xr-x LUMEVAW.EXE"
  "-rw-r--r-- LUMEVAW.TXT"
)
[ "$has_checker" = 1 ] && expected+=("-rwxr-xr-x lumevaw-check")
expected_listing=$(printf '%s\n' "${expected[@]}" | sort)

shopt -s nullglob
top=("$out"/folder/*)
[ ${#top[@]} -eq 1 ] && [ -d "${top[0]}" ] || fail "the archive does not hold one folder: ${top[*]}"
archive_folder=${top[0]}
[[ "$(basename "$archive_folder")" == lumevaw-* ]] || fail "the archive's folder is $(basename "$archive_folder")"
diff <(echo "$expected_listing") <(listing "$archive_folder") >&2 ||
  fail "the archive's folder differs from the program folder (< expected, > found)"
pass "the archive holds one folder, $(basename "$archive_folder"), with the program and its verse file"

diff <(echo "$expected_listing") <(listing "$out/install") >&2 ||
  fail "cmake --install lays out other files (< expected, > found)"
pass "cmake --install lays out the same program folder"

for folder in "$archive_folder" "$out/install"; do
  cmp "$folder/LUMEVAW.TXT" "$source_dir/data/LUMEVAW.TXT" || fail "$folder/LUMEVAW.TXT is not the sample"
done
pass "the sample verse file in both"
