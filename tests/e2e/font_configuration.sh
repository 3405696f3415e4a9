#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's own font configuration draws every window and box to the
# pixel as the system's configuration does: the main window with a verse
# and with its initial text, the About dialog, the warning of a missing
# verse file and the standard error box, each taken once with the program's configuration and once with
# the system's (which a FONTCONFIG_FILE of the user's makes it keep), and
# compared. fontconfig's own report of the files it loads shows which
# configuration each run had.
#
# With E2E_PICTURES=FOLDER the pictures are also kept there, as
# own-NAME.png and system-NAME.png, to hold beside another build's.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# The harness's own HOME holds no font settings; none may come from the
# environment either, or the program would rightly keep the system's.
unset FONTCONFIG_FILE FONTCONFIG_PATH FONTCONFIG_SYSROOT
export FC_DEBUG=1024  # fontconfig names each configuration file it loads

verses="$E2E_DIR/verses.txt"
# One verse of every character of the upper half of code page 1252, the
# bytes it leaves undefined among them (shown as the replacement character),
# and two control characters (shown as a lozenge).
repertoire=''
for byte in $(seq 128 255); do repertoire+=$(printf '\\x%02x' "$byte"); done
printf '1\r\n%-24sTodos: \001\177 %b\r\n' 'Jo 1:1' "$repertoire" >"$verses"

declare -A pixels
# Takes the whole of window ID as NAME for configuration CONFIG.
take() {
  local config=$1 name=$2 id=$3
  pixels[$config-$name]=$(e2e_pixels "$id" "$(e2e_window_size "$id")+0+0")
  if [ -n "${E2E_PICTURES:-}" ]; then
    mkdir -p "$E2E_PICTURES"
    import -window "$id" "$E2E_PICTURES/$config-$name.png"
  fi
}

# The configuration of each run, by what fontconfig reported on the
# program's standard output: "own" or "system".
runs=''
end_program() {
  kill -TERM "$E2E_PID"
  e2e_expect_exit 0 "SIGTERM"
  if grep -q 'Loading config file from /etc/fonts/fonts.conf' "$E2E_DIR/stdout"; then
    runs+='system '
  else
    runs+='own '
  fi
}

# Starts the program with the pointer away from where its windows come up,
# so that no button is drawn under it.
start_program() {
  e2e_xdotool mousemove 0 0
  e2e_start_program
}

# Answers the box that start-up shows and prints the main window's id.
answer() {
  e2e_key "$1" Return
  e2e_wait_unmapped "$1"
  e2e_wait_window "$E2E_TITLE"
}

# Whether the text view of window ID shows text: more than its background.
shows_text() {
  local colours
  colours=$(import -window "$1" -crop "$(e2e_rect text_view)" +repage -format %k info:)
  [ "$colours" -gt 2 ]
}

scenes() {
  local config=$1 window about box

  e2e_place_program --verses "$verses"
  start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  take "$config" main "$window"
  e2e_click_on "$window" sobre
  about=$(e2e_wait_window About)
  take "$config" about "$about"
  end_program

  e2e_place_program --none
  start_program
  box=$(e2e_wait_window Aviso)
  take "$config" warning "$box"
  window=$(answer "$box")
  # The initial text, which no line operation laid out before the showing.
  take "$config" initial "$window"
  shows_text "$window" || fail "$config: the initial text is not shown"
  end_program

  e2e_place_program --link /proc/self/mem
  start_program
  box=$(e2e_wait_window "$E2E_TITLE")
  take "$config" error "$box"
  answer "$box" >/dev/null
  end_program
}

scenes own
[ "$runs" = 'own own own ' ] || fail "the program's own font configuration was not in use: $runs"
runs=''
FONTCONFIG_FILE=/etc/fonts/fonts.conf scenes system
[ "$runs" = 'system system system ' ] ||
  fail "with FONTCONFIG_FILE set the program did not load the system's configuration: $runs"
pass "the program's own font configuration in one run, the system's in the other"

for name in main about warning initial error; do
  [ "${pixels[own-$name]}" = "${pixels[system-$name]}" ] ||
    fail "$name: the pixels differ between the program's font configuration and the system's"
done
pass "the main window with a verse and with its initial text, the About dialog, the warning and the error box: the same pixels"
