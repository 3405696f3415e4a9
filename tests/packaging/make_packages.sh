#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes both packages and lays them out as a user would get them:
#   OUT/debian/          the Debian package's build: a copy of the sources,
#                        and beside it what dpkg-buildpackage made
#   OUT/root/            the .deb unpacked, as dpkg would install it
#   OUT/packages/        the portable .tar.gz, as cpack makes it from BUILD_DIR
#   OUT/Área de Trabalho/Programas Ação/
#                        the archive unpacked, in a folder whose name has
#                        spaces and accents
#   OUT/install/         what `cmake --install` lays out
#
#   make_packages.sh SOURCE_DIR BUILD_DIR OUT
set -euo pipefail
source_dir=$(realpath "${1:?the source folder}")
build=$(realpath "${2:?the build folder}")
out=${3:?the output folder}

source "$(dirname "$0")/qa_lib.sh"

rm -rf "$out"
mkdir -p "$out/debian/lumevaw" "$out/root" "$out/packages"
out=$(realpath "$out")
folder="$out/Área de Trabalho/Programas Ação"
mkdir -p "$folder"

# ---- The Debian package, built the Debian way in a copy of the sources ----
# The copy holds what the repository holds, uncommitted changes included,
# and none of the build folders.
qa_copy_tree "$source_dir" "$out/debian/lumevaw"
(cd "$out/debian/lumevaw" && DEB_BUILD_OPTIONS="nocheck parallel=$QA_JOBS" qa_logged \
  "$out/dpkg-buildpackage.log" "dpkg-buildpackage did not build the package" dpkg-buildpackage -us -uc -b)
shopt -s nullglob
debs=("$out"/debian/lumevaw_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "dpkg-buildpackage made ${#debs[@]} lumevaw .deb files"
dpkg-deb -x "${debs[0]}" "$out/root"

# ---- The portable folder ----
cpack --config "$build/CPackConfig.cmake" -B "$out/packages" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  fail "cpack did not make the archive"
}
archives=("$out"/packages/*.tar.gz)
[ ${#archives[@]} -eq 1 ] || fail "cpack made ${#archives[@]} .tar.gz files"
tar -xzf "${archives[0]}" -C "$folder"
cmake --install "$build" --prefix "$out/install" >"$out/install.log"
echo "ok - $(basename "${debs[0]}") and $(basename "${archives[0]}") made and unpacked"
