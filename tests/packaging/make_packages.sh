#!/usr/bin/env bash
# Makes both packages from the build and lays them out as a user would get
# them:
#   OUT/packages/  the .deb and the .tar.gz, as cpack makes them
#   OUT/root/      the .deb unpacked, as dpkg would install it
#   OUT/folder/    the archive unpacked
#   OUT/install/   what `cmake --install` lays out
#
#   make_packages.sh BUILD_DIR OUT
set -euo pipefail
build=$(realpath "${1:?the build folder}")
out=${2:?the output folder}

rm -rf "$out"
mkdir -p "$out/packages" "$out/root" "$out/folder"
out=$(realpath "$out")

cpack --config "$build/CPackConfig.cmake" -B "$out/packages" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack did not make the packages" >&2
  exit 1
}

shopt -s nullglob
debs=("$out"/packages/*.deb)
archives=("$out"/packages/*.tar.gz)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: cpack made ${#debs[@]} .deb files" >&2; exit 1; }
[ ${#archives[@]} -eq 1 ] || { echo "FAIL: cpack made ${#archives[@]} .tar.gz files" >&2; exit 1; }

dpkg-deb -x "${debs[0]}" "$out/root"
tar -xzf "${archives[0]}" -C "$out/folder"
cmake --install "$build" --prefix "$out/install" >"$out/install.log"
echo "ok - $(basename "${debs[0]}") and $(basename "${archives[0]}") made and unpacked"
