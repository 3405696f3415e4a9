#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Wayland the program's window names its desktop entry: under a private
# headless compositor the main window's toplevel gets the app id, which is
# the desktop entry's file name, and the program still ends with 0.
#
#   wayland_app_id.sh PROGRAM SAMPLE_VERSE_FILE APP_ID
# shellcheck source-path=SCRIPTDIR/../e2e source=SCRIPTDIR/../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
id=${3:?the app id}
# The compositor logs every request it receives.
socket=lumevaw-wayland
WAYLAND_DEBUG=server "${E2E_ORPHAN_GUARD[@]}" weston --backend=headless-backend.so \
  --socket="$socket" --no-config --idle-time=0 >"$E2E_DIR/weston.log" 2>&1 &
e2e_end_at_exit $!
e2e_until test -S "$XDG_RUNTIME_DIR/$socket" ||
  fail "the compositor did not come up: $(tail -n 20 "$E2E_DIR/weston.log")"

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# Qt's Wayland plugin leaves allocations of its own at the end, some in code
# already unloaded, which LeakSanitizer cannot name to suppress; a sanitizer
# build of the program has its leaks checked by the tests on X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
e2e_start_program
requests() { grep -E 'xdg_toplevel@[0-9]+\.set_(app_id|title)\(' "$E2E_DIR/weston.log" || true; }
shown_with_app_id() { [[ "$(requests)" == *'set_app_id('* ]]; }
e2e_until shown_with_app_id ||
  fail "no window with an app id reached the compositor: $(tail -n 20 "$E2E_DIR/stderr")"
received=$(requests)
echo "$received"
app_ids=$(sed -n 's/.*set_app_id("\(.*\)").*/\1/p' <<<"$received" | sort -u)
[ "$app_ids" = "$id" ] || fail "the program's windows have the app id \"$app_ids\", not \"$id\""
grep -qF "set_title(\"$E2E_TITLE\")" <<<"$received" || fail "the main window is not titled $E2E_TITLE"
pass "the main window \"$E2E_TITLE\" has the app id $id, the desktop entry's name"

kill -TERM "$E2E_PID"
e2e_expect_exit 0 "SIGTERM on Wayland"
