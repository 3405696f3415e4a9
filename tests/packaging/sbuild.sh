#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package built as Debian builds it: a source package made from
# the tree the way README.md tells (the upstream tarball by git archive,
# then dpkg-source -b), built by sbuild in the clean bookworm chroot, where
# only the Build-Depends are installed. The tree is the repository's,
# uncommitted changes included, made a commit of its own at the changelog's
# time; a build folder such as tools/run.sh leaves is left in it, as in a
# developer's tree.
#
#   sbuild.sh SOURCE_DIR CHROOT_TARBALL OUT
# leaves in OUT the source package, the unpacked tree (OUT/lumevaw) and, in
# OUT/build, what sbuild made.
source "$(dirname "$0")/qa_lib.sh"
source_dir=$(realpath "${1:?the source folder}")
chroot=$(realpath "${2:?the chroot tarball}")
out=${3:?the output folder}

rm -rf "$out"
mkdir -p "$out/build"
out=$(realpath "$out")
tree=$out/lumevaw
qa_copy_tree "$source_dir" "$tree"
version=$(qa_version "$tree")
upstream=$(qa_upstream_version "$tree")
timestamp=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)

(cd "$tree" && git init -q && git add -A &&
  GIT_AUTHOR_DATE="@$timestamp +0000" GIT_COMMITTER_DATE="@$timestamp +0000" \
    git -c user.name=lumevaw -c user.email=lumevaw@localhost commit -q -m "the tree")
mkdir "$tree/build" && echo "a build folder's file" >"$tree/build/CMakeCache.txt"
# README.md's commands, in the tree.
source_package() {
  cd "$tree"
  git archive --prefix="lumevaw-$upstream/" -o "../lumevaw_$upstream.orig.tar.gz" HEAD ':!debian'
  dpkg-source -b .
}
(qa_logged "$out/dpkg-source.log" "the source package was not made" source_package)
dsc=$out/lumevaw_$version.dsc
[ -f "$dsc" ] || fail "dpkg-source made no $(basename "$dsc")"
pass "$(basename "$dsc") made from the tree by git archive and dpkg-source -b"

# sbuild reads no one's own configuration here.
echo '1;' >"$out/sbuild.conf"
export SBUILD_CONFIG=$out/sbuild.conf
qa_sbuild "$out/sbuild.log" "$chroot" "$dsc" "$out/build" --jobs="$QA_JOBS"
shopt -s nullglob
debs=("$out"/build/lumevaw_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "sbuild made ${#debs[@]} lumevaw .deb files"
pass "sbuild built $(basename "${debs[0]}") in a clean bookworm chroot"
