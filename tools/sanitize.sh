#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (the preset asan: LUMEVAW_SANITIZE) and runs
# every test there: an invalid access, a leak or undefined behaviour fails
# its test. CTEST_PARALLEL_LEVEL tests run at once, one a core unless told.
#
# Leaks in third-party libraries are suppressed by tests/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan
cmake --build --preset asan

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The Debian package's checks in clean chroots build it from its sources:
# the sanitizers' build has no part in them.
ctest --preset asan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -LE '^chroot$'
