#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's previous version, as its users have it installed: the .deb
# of the changelog's previous entry, built from the repository's tree as it
# was just before the newest entry came (the parent of the commit that added
# it, or the last commit while that entry is not yet committed). It is built
# on this machine, once for each such commit, and kept in the build folder;
# an apt repository of that .deb alone is laid out for piuparts' upgrade test.
#
#   previous_version.sh SOURCE_DIR CACHE_DIR
# leaves the repository in CACHE_DIR/repo.
source "$(dirname "$0")/qa_lib.sh"
source_dir=$(realpath "${1:?the source folder}")
cache=${2:?the folder that keeps the builds}

changelog=$source_dir/debian/changelog
new=$(qa_version "$source_dir")
previous=$(dpkg-parsechangelog -l "$changelog" -o 1 -c 1 -S Version)
[ -n "$previous" ] || fail "debian/changelog has no version before $new"
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null ||
  fail "the previous version is built from the repository's history, and $source_dir is no git clone"
added=$(git -C "$source_dir" log --format=%H -S"lumevaw ($new)" -- debian/changelog | tail -n1)
commit=$(git -C "$source_dir" rev-parse --verify -q "${added:-HEAD}${added:+^}") ||
  fail "the repository's history lacks the parent of $added (a shallow clone?)"
at_commit=$(git -C "$source_dir" show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Version)
[ "$at_commit" = "$previous" ] ||
  fail "the tree at $commit is version $at_commit, not the changelog's previous version $previous"

mkdir -p "$cache"
cache=$(realpath "$cache")
kept=$cache/$commit
shopt -s nullglob
debs=("$kept/lumevaw_${previous}_"*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  rm -rf "$kept.partial"
  mkdir -p "$kept.partial/lumevaw"
  git -C "$source_dir" archive "$commit" | tar -x -C "$kept.partial/lumevaw"
  (cd "$kept.partial/lumevaw" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$QA_JOBS" qa_logged "$kept.partial/build.log" \
      "the tree at $commit did not build" dpkg-buildpackage -us -uc -b)
  mkdir -p "$kept"
  mv "$kept.partial/lumevaw_${previous}_"*.deb "$kept/"
  rm -rf "$kept.partial"
  debs=("$kept/lumevaw_${previous}_"*.deb)
fi
[ ${#debs[@]} -eq 1 ] || fail "no single lumevaw $previous .deb in $kept"

rm -rf "$cache/repo"
mkdir "$cache/repo"
cp "${debs[0]}" "$cache/repo/"
(cd "$cache/repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
grep -qx "Version: $previous" "$cache/repo/Packages" || fail "the repository does not list $previous"
pass "lumevaw $previous, built from the tree at $(git -C "$source_dir" rev-parse --short "$commit"), in the repository $cache/repo"
