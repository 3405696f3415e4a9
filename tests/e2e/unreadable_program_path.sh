#!/usr/bin/env bash
# A program that cannot read its own path (/proc hidden, as in a container
# that does not mount it) has no verse file: it warns that LUMEVAW.TXT does
# not exist, never reads a file of the folder it was started from (here one
# named TXT, a valid verse file), and then runs as without a verse file.
source "$(dirname "$0")/lib.sh" "$@"
skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "hiding /proc from the program takes a mount namespace, which needs root"
unshare -m true 2>/dev/null || skip "no mount namespace can be made here (unshare -m)"
e2e_start_xvfb
# LeakSanitizer finds the threads of a sanitizer build through /proc.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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

warning=$(e2e_wait_window Aviso)
shown=$(e2e_visible_windows)
[ "$shown" = "$warning" ] || fail "beside the warning other windows are shown: $shown"
e2e_key "$warning" Return
e2e_wait_unmapped "$warning"
window=$(e2e_wait_window "$E2E_TITLE")
pass "with /proc hidden the missing-file warning comes first, then the main window"

e2e_key "$window" o
e2e_key "$(e2e_wait_window Aviso)" Return
e2e_key "$window" s
e2e_expect_exit 0 "s with /proc hidden"
pass "o warns again; s ends the program with exit code 0"
