# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The program started with its clock pinned by libfaketime (sourced by
# lib.sh), so that its pick lands on a verse the test chose
# (lib/time_to_pick.py finds the time of day).

E2E_FAKETIME=''

# Finds libfaketime, or fails the test.
e2e_need_faketime() {
  E2E_FAKETIME=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n1) || true
  [ -n "$E2E_FAKETIME" ] || fail "libfaketime is missing: run tools/install-deps.sh"
}

# Starts the program (e2e_start_program) with its accessibility on and its
# clock at 12:MINUTE:SECOND.HUNDREDTH, and waits for its window; the X
# server must be up (e2e_start_xvfb).
e2e_start_program_at() {
  [ -n "$E2E_FAKETIME" ] || e2e_need_faketime
  # A few milliseconds into the hundredth: libfaketime reads the fraction as a
  # floating-point number, which may fall just short of it.
  printf '2026-01-05 12:%02d:%02d.%02d4\n' "$1" "$2" "$3" >"$E2E_DIR/faketime"
  export TZ=UTC QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # A sanitizer build accepts the clock's library loaded before its own.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  export LD_PRELOAD="$E2E_FAKETIME" FAKETIME_TIMESTAMP_FILE="$E2E_DIR/faketime" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1
  e2e_start_program
  unset LD_PRELOAD FAKETIME_TIMESTAMP_FILE FAKETIME_NO_CACHE FAKETIME_DONT_FAKE_MONOTONIC
  e2e_wait_window "$E2E_TITLE" >/dev/null
}

# Passes when the text view of the program started (e2e_read_text_view)
# shows exactly the text in the file EXPECTED (lib/time_to_pick.py writes
# it); WHAT names the verse: "the imported verse".
e2e_expect_picked() {
  local expected shown
  expected=$(cat "$1")
  shown=$(e2e_read_text_view "$E2E_PID") ||
    fail "the text view could not be read through the accessibility tree"
  [ "$shown" = "$expected" ] || fail "the window shows
  «$shown»
instead of $2
  «$expected»"
  pass "the program shows $2 exactly: «$shown»"
}
