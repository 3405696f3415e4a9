#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Looks for faults and for formatting that strays from .clang-format:
# clang-tidy with the checks of .clang-tidy and clazy's Qt checks over every
# source file of the compile database, clang-format over every C++ file of
# the tree, shellcheck over every shell script of the tree (by its name's
# .sh or its first line; .shellcheckrc holds the settings), and a look that
# every test carries a label. Prints what it finds and exits non-zero when
# it finds anything.
#
#   tools/lint.sh [BUILD_FOLDER]     the build folder is build/ unless told
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${LINT_JOBS:-$(nproc)}

# Qt's checks that find faults or needless copies in this program's code.
# Left out: properties without a change signal (the layouts set them once)
# and globals with constructors (the verse globals and the tests' own).
clazy_checks=level1,old-style-connect,no-qproperty-without-notify,no-non-pod-global-static

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The compile database, and what the sources include from the build: the
# layouts' headers and moc's output.
[ -f "$build/CMakeCache.txt" ] || cmake --preset dev -B "$build"
if ! { cmake "$build" && cmake --build "$build"; } >"$out/build" 2>&1; then
  cat "$out/build"
  echo "lint: the build failed" >&2
  exit 2
fi

mapfile -t sources < <(python3 - "$build/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
tree = sys.argv[2] + "/"
files = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
print("\n".join(sorted(f for f in files
                       if f.startswith(tree) and not f.startswith(tree + "build"))))
PY
)

findings=0
report() {
  if [ -s "$2" ]; then
    echo "== $1"
    cat "$2"
    findings=1
  fi
}
printf '%s\n' "${sources[@]}" |
  xargs -P "$jobs" -n 1 clang-tidy-14 -p "$build" --quiet 2>/dev/null |
  grep -E ': (warning|error):' | sort -u >"$out/tidy" || true
report clang-tidy "$out/tidy"

# The rooms' headers are reached through the include roots in the build
# folder (the top CMakeLists.txt): those are looked at, the rest of the
# build folder is not.
printf '%s\n' "${sources[@]}" |
  CLAZY_IGNORE_DIRS="^$PWD/$build/(?!include_roots/).*|.*/qt6/.*" \
    xargs -P "$jobs" -n 1 clazy-standalone -p "$build" -checks="$clazy_checks" 2>&1 |
  grep -E ': (warning|error):' | sort -u >"$out/clazy" || true
report clazy "$out/clazy"

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror 2>&1 |
  grep -E ': (warning|error):' >"$out/format" || true
report clang-format "$out/format"

# The tree's shell scripts, committed or new, whatever their names.
mapfile -t scripts < <(git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case "$file" in
      *.sh) echo "$file" ;;
      *) grep -qE '^#! *(/usr)?/bin/(env +)?(ba|da)?sh\b' <<<"$(head -n1 "$file")" && echo "$file" ;;
    esac
  done)
shellcheck --format=gcc "${scripts[@]}" >"$out/shellcheck" 2>&1 || true
report shellcheck "$out/shellcheck"

# Under pipefail, a producer piped into grep -q (or grep -m, whatever options
# come first) fails at random: grep leaves at the first match and the
# producer, still writing, dies of SIGPIPE. Match on the producer's whole
# output instead: grep -q PATTERN <<<"$(producer)".
grep -nE '(^|[^|])\|[[:space:]]*grep([[:space:]]+-[^[:space:]|;&]*)*[[:space:]]+(-[[:alnum:]]*[qm]|--quiet|--max-count)' \
  "${scripts[@]}" >"$out/quiet-grep" || true
report "grep -q or -m at the end of a pipe" "$out/quiet-grep"

ctest --test-dir "$build" -N -LE '^(unit|window|e2e|packaging|hardening)$' |
  grep -E '^ *Test +#' >"$out/labels" || true
report "tests without a label" "$out/labels"

exit "$findings"
