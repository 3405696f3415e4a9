#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's previous version, as its users have it installed: the .deb
# of the changelog's previous entry, built from the repository's tree as it
# was just before the newest entry came (the parent of the commit that added
# it, or the last commit while that entry is not yet committed). Its source
# package is made as README.md tells and built by sbuild in the clean
# chroot, once for each such commit, and kept in the build folder; an apt
# repository of that .deb alone is laid out for piuparts' upgrade test.
# Outside a git clone (a source tarball, an export) there is no history to
# build it from, and the test is skipped.
#
#   previous_version.sh SOURCE_DIR CHROOT_TARBALL CACHE_DIR
# leaves the repository in CACHE_DIR/repo.
source "$(dirname "$0")/qa_lib.sh"
source_dir=$(realpath "${1:?the source folder}")
chroot=${2:?the chroot tarball}
cache=${3:?the folder that keeps the builds}

changelog=$source_dir/debian/changelog
new=$(qa_version "$source_dir")
previous=$(dpkg-parsechangelog -l "$changelog" -o 1 -c 1 -S Version)
[ -n "$previous" ] || fail "debian/changelog has no version before $new"
mkdir -p "$cache"
cache=$(realpath "$cache")
rm -rf "$cache/repo"
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" != "$source_dir" ]; then
  echo "SKIP: the previous version is built from the repository's history, and $source_dir is no git clone"
  exit 77
fi
added=$(git -C "$source_dir" log --format=%H -S"lumevaw ($new)" -- debian/changelog | tail -n1)
commit=$(git -C "$source_dir" rev-parse --verify -q "${added:-HEAD}${added:+^}") ||
  fail "the repository's history lacks the parent of $added (a shallow clone?)"
at_commit=$(git -C "$source_dir" show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Version)
[ "$at_commit" = "$previous" ] ||
  fail "the tree at $commit is version $at_commit, not the changelog's previous version $previous"

kept=$cache/$commit
shopt -s nullglob
debs=("$kept/lumevaw_${previous}_"*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  chroot=$(realpath "$chroot")
  partial=$kept.partial
  upstream=${previous%-*}
  rm -rf "$partial"
  mkdir -p "$partial/lumevaw"
  git -C "$source_dir" archive "$commit" | tar -x -C "$partial/lumevaw"
  git -C "$source_dir" archive --prefix="lumevaw-$upstream/" -o "$partial/lumevaw_$upstream.orig.tar.gz" \
    "$commit" ':!debian'
  (cd "$partial/lumevaw" && qa_logged "$partial/dpkg-source.log" \
    "the source package of the tree at $commit was not made" dpkg-source -b .)
  echo '1;' >"$partial/sbuild.conf"
  SBUILD_CONFIG=$partial/sbuild.conf qa_sbuild "$partial/sbuild.log" "$chroot" \
    "$partial/lumevaw_$previous.dsc" "$partial/build" --jobs="$QA_JOBS"
  mkdir -p "$kept"
  mv "$partial/build/lumevaw_${previous}_"*.deb "$kept/"
  rm -rf "$partial"
  debs=("$kept/lumevaw_${previous}_"*.deb)
fi
[ ${#debs[@]} -eq 1 ] || fail "no single lumevaw $previous .deb in $kept"

mkdir "$cache/repo"
cp "${debs[0]}" "$cache/repo/"
(cd "$cache/repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
grep -qx "Version: $previous" "$cache/repo/Packages" || fail "the repository does not list $previous"
pass "lumevaw $previous, built by sbuild from the tree at $(git -C "$source_dir" rev-parse --short "$commit"), in the repository $cache/repo"
