#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package builds reproducibly: two builds of the same tree with
# dpkg-buildpackage, in folders of other names and depths, in time zones
# fourteen hours apart, in other locales, with other umasks and numbers of
# jobs, make byte-identical .deb files (the changelog's date sets the
# build's time).
#
#   reproducible.sh SOURCE_DIR OUT
source "$(dirname "$0")/qa_lib.sh"
source_dir=$(realpath "${1:?the source folder}")
out=${2:?the output folder}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# build NAME FOLDER TZ LOCALE UMASK JOBS
build() {
  local name=$1 tree=$out/$2 zone=$3 locale=$4 mask=$5 jobs=$6
  qa_copy_tree "$source_dir" "$tree"
  mkdir -p "$out/$name-home"
  (
    cd "$tree"
    umask "$mask"
    export TZ="$zone" LC_ALL="$locale" LANG="$locale" HOME="$out/$name-home"
    export DEB_BUILD_OPTIONS="nocheck parallel=$jobs"
    qa_logged "$out/$name.log" "the $name build failed" dpkg-buildpackage -us -uc -b
  )
  mkdir "$out/$name"
  mv "$(dirname "$tree")"/*.deb "$out/$name/"
}
build first a/lumevaw UTC POSIX 022 "$QA_JOBS"
build second b/a/deeper/folder/lumevaw-1.01 '<+14>-14' C.UTF-8 002 2

shopt -s nullglob
debs=("$out"/first/*.deb)
[ ${#debs[@]} -gt 0 ] || fail "the first build made no .deb"
[ "$(cd "$out/first" && ls)" = "$(cd "$out/second" && ls)" ] ||
  fail "the builds made other files: $(ls "$out/first") and $(ls "$out/second")"
for deb in "${debs[@]}"; do
  name=$(basename "$deb")
  if ! cmp -s "$deb" "$out/second/$name"; then
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$out/second/$name") >&2 || true
    diff <(dpkg-deb -I "$deb") <(dpkg-deb -I "$out/second/$name") >&2 || true
    fail "$name differs between the two builds"
  fi
  pass "$name: the same bytes from both builds ($(sha256sum "$deb" | cut -c1-16)...)"
done
