#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package builds reproducibly: sbuild builds the source package a
# second time in the same clean chroot, in a folder of another name and
# depth, in a time zone fourteen hours from the first build's UTC, in
# another locale and with another number of jobs, and makes byte-identical
# .deb files (the changelog's date sets the build's time). The umask is
# left as it is: dpkg-buildpackage sets Debian's own for every build.
#
#   reproducible.sh OUT CHROOT_TARBALL RESULTS      OUT as sbuild.sh filled it
source "$(dirname "$0")/qa_lib.sh"
out=$(realpath "${1:?the folder sbuild.sh filled}")
chroot=$(realpath "${2:?the chroot tarball}")
results=${3:?the folder for the second build}

dsc=$(echo "$out"/lumevaw_*.dsc)
[ -f "$dsc" ] || fail "no .dsc in $out"
shopt -s nullglob
debs=("$out"/build/*.deb)
[ ${#debs[@]} -gt 0 ] || fail "the first build made no .deb in $out/build"
rm -rf "$results"
mkdir -p "$results"
results=$(realpath "$results")

# The first build's settings are sbuild's own: a build path of a random
# name, LC_ALL=C.UTF-8, no time zone, QA_JOBS jobs.
cat >"$results/sbuild.conf" <<'EOF'
$build_environment = { 'TZ' => '<+14>-14', 'LC_ALL' => 'POSIX', 'LANG' => 'POSIX' };
1;
EOF
SBUILD_CONFIG=$results/sbuild.conf qa_sbuild "$results/sbuild.log" "$chroot" "$dsc" "$results/build" \
  --jobs=$((QA_JOBS + 1)) --build-path=/build/b/a/deeper/folder

# sbuild's log shows the environment and the folder the build had.
log=$results/build/$(basename "${dsc%.dsc}")_$(dpkg --print-architecture).build
for setting in 'TZ=<+14>-14' 'LC_ALL=POSIX'; do
  grep -qxF "$setting" "$log" || fail "the second build had no $setting (its log: $log)"
done
grep -qF "'build/b/a/deeper/folder/lumevaw-1.01' with '<<PKGBUILDDIR>>'" "$log" ||
  fail "the second build was not made in /build/b/a/deeper/folder (its log: $log)"

first=$(cd "$out/build" && ls -- *.deb)
second=$(cd "$results/build" && ls -- *.deb)
[ "$first" = "$second" ] || fail "the builds made other files: $first and $second"
for deb in "${debs[@]}"; do
  name=$(basename "$deb")
  if ! cmp -s "$deb" "$results/build/$name"; then
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$results/build/$name") >&2 || true
    diff <(dpkg-deb -I "$deb") <(dpkg-deb -I "$results/build/$name") >&2 || true
    fail "$name differs between the two builds"
  fi
  pass "$name: the same bytes from both builds ($(sha256sum "$deb" | cut -c1-16)...)"
done
