#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A program that cannot read its own path has no verse file: it warns that
# LUMEVAW.TXT does not exist, never reads a file of the folder it was started
# from (here one named TXT, a valid verse file), and then runs as without a
# verse file. Its path cannot be read when it is longer than the kernel gives
# back, or when /proc is hidden, as in a container that does not mount it.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# Answers the warning that must come first, alone, then checks that Outro
# warns again and that s ends the program with exit code 0.
expect_missing_file_warning() {
  local what=$1 warning window shown
  warning=$(e2e_wait_window Aviso)
  shown=$(e2e_visible_windows)
  [ "$shown" = "$warning" ] || fail "$what: beside the warning other windows are shown: $shown"
  e2e_key "$warning" Return
  e2e_wait_unmapped "$warning"
  window=$(e2e_wait_window "$E2E_TITLE")
  e2e_key "$window" o
  e2e_key "$(e2e_wait_window Aviso)" Return
  e2e_key "$window" s
  e2e_expect_exit 0 "s, $what"
}

# A program folder deeper than a path the kernel gives back (4096 bytes),
# reached one folder at a time; the program starts in it, beside its verse
# file and a verse file named TXT.
deep="$E2E_DIR/deep"
mkdir "$deep"
(
  cd "$deep"
  for _ in $(seq 18); do
    mkdir "$(printf 'd%.0s' $(seq 250))"
    cd d*
  done
  cp "$E2E_PROGRAM" LUMEVAW.EXE
  cp "$E2E_SAMPLE" LUMEVAW.TXT
  cp "$E2E_SAMPLE" TXT
  [ "$(pwd | wc -c)" -gt 4096 ] || fail "the deep folder is not deep enough"
  exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT ./LUMEVAW.EXE
) >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
E2E_PID=$!
expect_missing_file_warning "with a path longer than the kernel gives back"
pass "a path longer than the kernel gives back: the missing-file warning, at start and at Outro; s ends it with 0"

if [ "$(id -u)" != 0 ]; then
  echo "skipped: hiding /proc from the program takes a mount namespace, which needs root"
elif ! unshare -m true 2>/dev/null; then
  echo "skipped: no mount namespace can be made here (unshare -m)"
elif grep -q libasan <<<"$(ldd "$E2E_PROGRAM")"; then
  echo "skipped: a sanitizer build reads its options, and finds its threads, through /proc"
else
  e2e_place_program
  work="$E2E_DIR/work"
  mkdir "$work"
  cp "$E2E_SAMPLE" "$work/TXT"
  # The program replaces the shell, so its PID is the one started here.
  # shellcheck disable=SC2016  # expanded by the inner shell
  (cd "$work" && exec "${E2E_ORPHAN_GUARD[@]}" env --default-signal=INT,QUIT \
    unshare -m sh -c 'mount -t tmpfs none /proc && exec "$0"' "$E2E_DIR/program/LUMEVAW.EXE") \
    >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" </dev/null &
  E2E_PID=$!
  expect_missing_file_warning "with /proc hidden"
  pass "/proc hidden: the missing-file warning, at start and at Outro; s ends it with 0"
fi
