#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz target of the verse file (fuzz/) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, and runs it
# for FUZZ_SECONDS (60 unless told) from the seed inputs in fuzz/corpus.
#
# New inputs it finds go to build-fuzz/corpus, never into the repository. An
# input that breaks an expectation, crashes or hangs is kept in
# build-fuzz/crashes/ and fails the run: once its fault is fixed it belongs
# in fuzz/corpus, which every build replays (the test fuzz_corpus_replay).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz
mkdir -p build-fuzz/corpus build-fuzz/crashes

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The seeds alone first: a fault they show needs no search.
build-fuzz/verse_fuzz_replay fuzz/corpus
status=0
build-fuzz/verse_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ build-fuzz/corpus fuzz/corpus ||
  status=$?
if [ "$status" -ne 0 ]; then
  echo "verse_fuzz failed; the input that broke it:" >&2
  ls -l build-fuzz/crashes/ >&2
fi
exit "$status"
