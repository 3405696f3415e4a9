#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and starts it on the bundled
# sample verse file: build/program/LUMEVAW.EXE with LUMEVAW.TXT beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
cmake --preset program
cmake --build --preset program --target lumevaw
exec build/program/LUMEVAW.EXE
