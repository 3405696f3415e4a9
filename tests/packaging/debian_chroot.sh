#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clean bookworm chroot of Debian's QA checks: sbuild builds the package,
# its second build and its previous version in it, and autopkgtest and
# piuparts start from copies of it. As a Debian builder makes it: mmdebstrap's buildd variant, from this
# machine's apt sources. It is kept as a tarball in the build folder and
# made anew once it is a week old (sbuild brings its packages up to date on
# each build in any case).
#
#   debian_chroot.sh CHROOT_TARBALL
source "$(dirname "$0")/qa_lib.sh"
chroot=${1:?the chroot tarball to make}

# Both tools build their chroot from the tarball in a user namespace.
qa_has_subordinate_ids ||
  fail "$(id -un) has no subordinate ids in /etc/subuid and /etc/subgid: run tools/install-deps.sh test as root"

if [ -s "$chroot" ] && [ -z "$(find "$chroot" -mtime +6)" ]; then
  pass "the bookworm chroot of $(date -r "$chroot" +%F), kept in $chroot"
  exit 0
fi
mkdir -p "$(dirname "$chroot")"
partial=${chroot%.tar}.partial.tar
mapfile -t sources < <(qa_sources_files)
# dpkg syncs no file it unpacks, as in the chroots sbuild-createchroot makes
# for Debian's builders: each build, test and install starts from a copy
# that is thrown away after it.
qa_logged "$chroot.log" "mmdebstrap did not make the chroot" \
  mmdebstrap --variant=buildd --dpkgopt=force-unsafe-io bookworm "$partial" "${sources[@]}"
mv "$partial" "$chroot"
pass "a clean bookworm chroot (buildd variant) made in $chroot"
