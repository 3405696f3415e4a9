#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable folder promises no less than its binaries need: each symbol
# version that LUMEVAW.EXE and lumevaw-check require of the system's
# libraries (objdump's version references) is at most what the folder's
# LEIAME.txt names, in its paragraph "Em detalhe", for that library: the
# glibc's GLIBC_, Qt's Qt_, libstdc++'s GLIBCXX_ and CXXABI_, libgcc_s's
# GCC_. A version of another kind is promised by none, and Qt's private one
# only when the paragraph names it.
#
#   symbol_versions.sh PORTABLE_DIR      the unpacked archive's folder
set -euo pipefail
portable=${1:?where make_packages.sh unpacked the archive}
source "$(dirname "$0")/qa_lib.sh"
folder=$(echo "$portable"/*)
[ -f "$folder/LEIAME.txt" ] || fail "no LEIAME.txt in $folder"

# The paragraph that begins "Em detalhe", on one line.
detail=$(awk '/^Em detalhe/ { on = 1 } on && /^[ \t]*$/ { exit } on { printf "%s ", $0 }' "$folder/LEIAME.txt")
[ -n "$detail" ] || fail "LEIAME.txt has no paragraph \"Em detalhe\" naming the versions"
promised() { grep -oE "$1" <<<"$detail" | head -n1 | grep -oE '[0-9]+(\.[0-9]+)*$' || true; }
declare -A promise=(
  [GLIBC]=$(promised 'glibc [0-9.]*[0-9]')
  [Qt]=$(promised 'Qt [0-9.]*[0-9]')
  [GLIBCXX]=$(promised 'GLIBCXX_[0-9.]*[0-9]')
  [CXXABI]=$(promised 'CXXABI_[0-9.]*[0-9]')
  [GCC]=$(promised 'GCC_[0-9.]*[0-9]')
)
# Qt's private symbols are promised by name: only their names are needed to
# start, and the program uses them only under the Qt release it was built with.
grep -q 'Qt_6_PRIVATE_API' <<<"$detail" && private_promised=yes || private_promised=''

for kind in "${!promise[@]}"; do
  [ -n "${promise[$kind]}" ] || fail "LEIAME.txt names no version for $kind: $detail"
done
# What the instructions say in words agrees with the detail.
grep -q "Qt ${promise[Qt]} ou mais novo" "$folder/LEIAME.txt" ||
  fail "LEIAME.txt does not ask for \"Qt ${promise[Qt]} ou mais novo\""
grep -q "glibc ${promise[GLIBC]} ou mais nova" "$folder/LEIAME.txt" ||
  fail "LEIAME.txt does not ask for \"glibc ${promise[GLIBC]} ou mais nova\""

status=0
for binary in LUMEVAW.EXE lumevaw-check; do
  needed=$(objdump -p "$folder/$binary" |
    awk '/^Version References:/ { on = 1; next } on && /^ *required from/ { next } on && NF == 4 { print $4 } on && NF == 0 { exit }' |
    sort -u)
  [ -n "$needed" ] || fail "$binary requires no symbol version: objdump -p read nothing"
  highest=''
  while read -r name; do
    kind=${name%%_*} version=${name#*_}
    if [ "$name" = Qt_6_PRIVATE_API ] && [ -n "$private_promised" ]; then
      :
    elif [ -z "${promise[$kind]:-}" ] || ! [[ "$version" =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
      echo "FAIL: $binary requires $name, which LEIAME.txt promises nothing about" >&2
      status=1
    elif dpkg --compare-versions "$version" gt "${promise[$kind]}"; then
      echo "FAIL: $binary requires $name, above the $kind ${promise[$kind]} that LEIAME.txt promises" >&2
      status=1
    fi
    highest+=" $name"
  done <<<"$needed"
  echo "  $binary requires:$highest"
done
[ "$status" -eq 0 ] || exit 1
echo "ok - no more than LEIAME.txt promises: ${detail% }"
