#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything, runs every test and the
# lint, then every test again under the sanitizers, and the fuzzer. The
# builds are the presets of CMakePresets.json: dev in build/, asan in
# build-asan/. CTEST_PARALLEL_LEVEL tests run at once, one a core unless told.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
tools/lint.sh build
tools/sanitize.sh
tools/fuzz.sh
