#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The verse pick of two builds side by side in one run, for instance the
# reader before a change and after it:
#
#   pick_compare.sh BEFORE_BENCH AFTER_BENCH [ROUNDS]
#
# Both arguments are verse_pick_bench binaries. First the instructions that
# one pick to the last line of the largest verse file runs per line read,
# beside the reference scan's, counted by callgrind: repeatable, and blind to
# the load of a shared machine. Then ROUNDS runs of each benchmark (3 unless
# told), before and after taking turns, and the median of their ratios of
# pick to scan. It judges nothing: it fails only when something could not be
# measured.
set -euo pipefail

# shellcheck disable=SC2034  # both read by their names, as ${!build}
before=$(realpath "${1:?the verse_pick_bench of before}")
# shellcheck disable=SC2034  # both read by their names, as ${!build}
after=$(realpath "${2:?the verse_pick_bench of after}")
rounds=${3:-3}
lines=65536  # the count line and 65535 verse lines

work=$(mktemp -d "${TMPDIR:-/tmp}/lumevaw-pick.XXXXXX")
trap 'rm -rf "$work"' EXIT

command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }

# Instructions per line of one benchmark of one binary: callgrind counts
# only inside the benchmark's function, run a fixed number of times (left to
# itself, Google Benchmark would run it more often than it reports while it
# finds how many runs fill its time).
per_line() {
  local bench=$1 function=$2 out=$work/callgrind.out iterations=2
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*$function*" \
    "$bench" --pairs=1 --iterations=$iterations >"$work/log" 2>"$work/err" || {
    cat "$work/log" "$work/err" >&2
    exit 1
  }
  local instructions
  instructions=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  [ -n "$instructions" ] || {
    echo "no count from $bench for $function" >&2
    exit 1
  }
  awk -v i="$instructions" -v n="$iterations" -v l="$lines" 'BEGIN { printf "%.1f", i / n / l }'
}

echo "== instructions per line read (callgrind) =="
printf '%-8s %10s %10s %8s\n' build pick scan ratio
for build in before after; do
  bench=${!build}
  pick=$(per_line "$bench" BM_PickToTheLastLine)
  scan=$(per_line "$bench" BM_ScanReference)
  printf '%-8s %10s %10s %8.3f\n' "$build" "$pick" "$scan" "$(awk -v p="$pick" -v s="$scan" 'BEGIN { print p / s }')"
done

# The ratio of pick to scan of one full run of a benchmark.
ratio() {
  "$1" >"$work/log" 2>&1 || {
    cat "$work/log" >&2
    exit 1
  }
  awk '/^ratio pick \/ scan/ { sub(/^[^:]*: */, ""); print $1 }' "$work/log"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo
echo "== wall time: ratio of pick to scan, $rounds runs each, taking turns =="
: >"$work/before.ratios"
: >"$work/after.ratios"
for ((round = 1; round <= rounds; ++round)); do
  for build in before after; do
    r=$(ratio "${!build}")
    echo "$r" >>"$work/$build.ratios"
    printf 'round %d %-6s %s\n' "$round" "$build" "$r"
  done
done
printf '%-8s median %s (runs: %s)\n' before "$(median <"$work/before.ratios")" \
  "$(tr '\n' ' ' <"$work/before.ratios")"
printf '%-8s median %s (runs: %s)\n' after "$(median <"$work/after.ratios")" \
  "$(tr '\n' ' ' <"$work/after.ratios")"
