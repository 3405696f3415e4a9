# shellcheck shell=bash disable=SC2034  # its variables are for the scripts that source it
# SPDX-License-Identifier: MIT
# Shared by the packaging tests: how a test fails and passes, and the
# pieces of the checks that Debian's own QA makes, in the one clean chroot
# made from Debian's packages. The chroot takes the archive from this
# machine's own apt sources: no mirror is named here.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok - $*"; }

# What a build may use of the machine's cores.
QA_JOBS=${LUMEVAW_JOBS:-$(nproc)}

# The machine's apt sources files, one a line.
qa_sources_files() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && echo "$file"
  done
  return 0
}

# The address this machine takes bookworm's main packages from, out of its
# apt sources (deb822 stanzas or one-line entries).
qa_mirror() {
  local file mirror=''
  while read -r file; do
    case "$file" in
      *.sources)
        # One stanza a paragraph: its Types, Suites and URIs fields.
        mirror=$(awk -v RS='' '{
          types = suites = uris = ""
          n = split($0, lines, "\n")
          for (i = 1; i <= n; i++) {
            line = lines[i]; key = tolower(line); sub(/:.*/, "", key); sub(/^[^:]*:[ \t]*/, "", line)
            if (key == "types") types = " " line " "
            if (key == "suites") suites = " " line " "
            if (key == "uris") uris = line
          }
          if (types ~ / deb / && suites ~ / bookworm /) { split(uris, u, " "); print u[1]; exit }
        }' "$file")
        ;;
      *)
        mirror=$(awk '$1 == "deb" {
          i = 2
          if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
          if ($(i + 1) == "bookworm") { print $i; exit }
        }' "$file")
        ;;
    esac
    [ -z "$mirror" ] || break
  done < <(qa_sources_files)
  [ -n "$mirror" ] || fail "no apt source of this machine names bookworm"
  echo "$mirror"
}

# Copies the tree as the repository holds it, uncommitted changes included,
# and none of the build folders:  qa_copy_tree SOURCE_DIR DEST
qa_copy_tree() {
  local source_dir=$1 dest=$2
  mkdir -p "$dest"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar --null -T - -cf -) | tar -xf - -C "$dest"
  else
    tar -C "$source_dir" --exclude='./build*' --exclude=./out -cf - . | tar -xf - -C "$dest"
  fi
}

# The newest version in a tree's debian/changelog, and its upstream part.
qa_version() { dpkg-parsechangelog -l "$1/debian/changelog" -S Version; }
qa_upstream_version() {
  local version
  version=$(qa_version "$1")
  echo "${version%-*}"
}

# Whether this user may map the ids a chroot without root's powers needs
# (sbuild's and autopkgtest's unshare mode).
qa_has_subordinate_ids() {
  local user
  user=$(id -un)
  grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null
}

# Runs COMMAND... with its output in LOG; on failure shows LOG's last lines
# and fails with WHAT:  qa_logged LOG WHAT COMMAND...
qa_logged() {
  local log=$1 what=$2
  shift 2
  "$@" >"$log" 2>&1 || {
    tail -n 60 "$log" >&2
    fail "$what (the whole log: $log)"
  }
}

# Builds the source package DSC with sbuild in the clean chroot, from its
# tarball CHROOT, into BUILD_DIR, with LOG the output of sbuild itself; the
# build's settings are SBUILD_CONFIG's (an sbuild configuration file), the
# options sbuild's:  qa_sbuild LOG CHROOT DSC BUILD_DIR [OPTION...]
qa_sbuild() {
  local log=$1 chroot=$2 dsc=$3 build_dir=$4
  shift 4
  mkdir -p "$build_dir"
  (cd "$build_dir" && qa_logged "$log" \
    "sbuild did not build $(basename "$dsc") in the clean chroot (the build log: $build_dir/$(basename "${dsc%.dsc}")_$(dpkg --print-architecture).build)" \
    sbuild --chroot-mode=unshare --chroot="$chroot" --dist=bookworm \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --build-dir="$build_dir" "$@" "$dsc")
}
