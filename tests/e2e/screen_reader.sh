#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program as a blind user meets it, with the Orca screen reader
# running: what Orca says at start-up (the window, then the verse), after
# each way of pressing "Outro" (the new verse, with the focus left where it
# was), when the About dialog opens (the whole dialog once, top to bottom),
# and when the main window becomes active again after the dialog and after
# a warning box; and at a start-up behind the missing-file warning. First,
# Orca started while the program runs: from then on the program is heard
# as when Orca was there first; last, the accessibility bus started after
# the program too.
#
#   screen_reader.sh [PROGRAM [SAMPLE_VERSE_FILE]]
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb
e2e_start_accessibility_bus

# The toolkit holds each key for the screen reader to see first, and drops
# the copy unfreed when its window has gone meanwhile (a warning box closed
# by that key). A sanitizer build leaves its leaks to the tests that run
# without a screen reader.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A verse file of one verse: "Teste 1:N" as its reference, TEXT as its text.
one_verse() {
  printf '1\r\n%-24s%s\r\n' "Teste 1:$1" "$2" >"$E2E_DIR/program/LUMEVAW.TXT"
}

# Replaces the verse file beside the program, presses "Outro" with KEYS (or
# a click when KEYS is "click") and expects Orca to say the new verse while
# the focus stays on FOCUS, the button that had it.
outro_says_verse() {
  local n=$1 keys=$2 focus=$3 text mark said
  text="Versiculo numero $n do teste, lido depois de Outro."
  one_verse "$n" "$text"
  mark=$(e2e_orca_mark)
  if [ "$keys" = click ]; then
    e2e_click_on "$main" outro
  else
    e2e_key "$main" --clearmodifiers "$keys"
  fi
  said=$(e2e_orca_wait_said "$mark" "$text" "Outro by $keys")
  [[ "$said" == *"Teste 1:$n"* ]] || fail "Outro by $keys: the reference is not spoken: $said"
  [ "$(e2e_orca_focus)" = "[push button | $focus]" ] ||
    fail "Outro by $keys: the focus went to $(e2e_orca_focus), not $focus"
  grep -q 'Versículo' <<<"$(e2e_orca_said_since "$mark")" &&
    fail "Outro by $keys: the text view was focused: $(e2e_orca_said_since "$mark")"
  pass "Outro by $keys: Orca says the new verse; the focus stays on $focus"
}

# Starts the program while no screen reader runs, then Orca, and expects
# the program to be heard from then on as when Orca was there first; N
# numbers its verses. WHAT says how the session is set up.
orca_after_program() {
  local what=$1 n=$2
  e2e_place_program --none
  one_verse "$n" "Versiculo $n, de antes do leitor, lido quando ele inicia."
  e2e_start_program
  main=$(e2e_wait_window "$E2E_TITLE")
  e2e_start_orca
  e2e_orca_wait_said 0 "^Lumeva For Windows frame" "Orca after the program, $what" >/dev/null
  e2e_orca_wait_said 0 "Versiculo $n, de antes do leitor, lido quando ele inicia\. Teste 1:$n" \
    "Orca after the program, $what" >/dev/null
  e2e_orca_wait_said 0 "^Sair push button" "Orca after the program, $what" >/dev/null
  pass "Orca started after the program, $what: Orca says the window, the verse and the focused Sair"
  outro_says_verse $((n + 1)) o Sair
  e2e_key "$main" --clearmodifiers s
  e2e_expect_exit 0 "Sair, with Orca started after the program, $what"
}

# ---- Orca started after the program ----
orca_after_program "under X11" 10

# ---- Start-up: the window, its verse, then the focused button ----
e2e_place_program --none
one_verse 1 "Primeiro versiculo do teste, lido ao iniciar."
mark=$(e2e_orca_mark)
e2e_start_program
main=$(e2e_wait_window "$E2E_TITLE")
e2e_orca_wait_said "$mark" "^Lumeva For Windows frame" "start-up" >/dev/null
e2e_orca_wait_said "$mark" "Primeiro versiculo do teste, lido ao iniciar\. Teste 1:1" "start-up" >/dev/null
e2e_orca_wait_said "$mark" "^Sair push button" "start-up" >/dev/null
said=$(e2e_orca_said_since "$mark")
[ "$(grep -c 'Primeiro versiculo' <<<"$said")" = 1 ] || fail "start-up: the verse is not said once:
$said"
pass "start-up: Orca says the window, the verse and the focused Sair"

# ---- Outro, each way a user presses it ----
outro_says_verse 2 o Sair
outro_says_verse 3 alt+o Sair
mark=$(e2e_orca_mark)
e2e_key "$main" --clearmodifiers Tab
e2e_orca_wait_said "$mark" "^Outro push button" "Tab to Outro" >/dev/null
outro_says_verse 4 space Outro
outro_says_verse 5 Return Outro
outro_says_verse 6 click Outro

# ---- The About dialog: read once, whole, top to bottom ----
# Opened from the keyboard, as a blind user opens it. (Orca takes a click
# for a move to the window that is active by the time it looks, and may then
# skip the dialog's activation as one it knows.)
mark=$(e2e_orca_mark)
e2e_key "$main" --clearmodifiers Tab
e2e_orca_wait_said "$mark" "^Sobre push button" "Tab to Sobre" >/dev/null
mark=$(e2e_orca_mark)
e2e_key "$main" --clearmodifiers space
about=$(e2e_wait_window About)
e2e_orca_wait_said "$mark" "^OK push button" "Sobre" >/dev/null
said=$(e2e_orca_said_since "$mark")
[ "$(grep -c 'About dialog' <<<"$said")" = 1 ] || fail "Sobre: the dialog is not said once:
$said"
reading_order=(
  'Lumeva For Windows'
  'Versão 1.01 - © 1996'
  'Aurivel - Mensagens Diárias'
  'Você pode acrescentar mais versículos,'
  'bastanto editar o arquivo LUMEVAW.TXT.'
  'Coloque o versículo em uma única linha,'
  'e altere a primeira linha do texto, indicando'
  'a nova quantidade de versículos.'
  'Autor: Equipe Lumeva'
  'E-mail: lumeva@example.org'
)
dialog=$(grep 'About dialog' <<<"$said")
rest=${dialog#*About dialog}
for line in "${reading_order[@]}"; do
  [[ "$rest" == *"$line"* ]] || fail "Sobre: \"$line\" is not said, or not in its place: $dialog"
  rest=${rest#*"$line"}
  [ "$(grep -cF -- "$line" <<<"$said")" = 1 ] || fail "Sobre: \"$line\" is said more than once:
$said"
done
pass "Sobre: Orca reads the dialog once, every line in reading order, then OK"

# ---- The main window active again: its verse once more ----
mark=$(e2e_orca_mark)
e2e_key "$about" --clearmodifiers Return
e2e_wait_unmapped "$about" "OK"
e2e_orca_wait_said "$mark" "^Lumeva For Windows frame" "back from the dialog" >/dev/null
e2e_orca_wait_said "$mark" "Versiculo numero 6 do teste" "back from the dialog" >/dev/null
pass "back from the dialog: Orca says the window and its verse"

rm "$E2E_DIR/program/LUMEVAW.TXT"
mark=$(e2e_orca_mark)
e2e_key "$main" --clearmodifiers o
e2e_orca_wait_said "$mark" "Arquivo LUMEVAW.TXT nao existe" "Outro without the verse file" >/dev/null
mark=$(e2e_orca_mark)
xdotool key --clearmodifiers Return  # OK of the warning box, which has the focus
e2e_orca_wait_said "$mark" "^Lumeva For Windows frame" "back from the warning" >/dev/null
e2e_orca_wait_said "$mark" "Versiculo numero 6 do teste" "back from the warning" >/dev/null
pass "back from a warning box: Orca says the window and the verse it still shows"

e2e_key "$main" --clearmodifiers s
e2e_expect_exit 0 "Sair"

# ---- Start-up behind the missing-file warning: the initial text ----
mark=$(e2e_orca_mark)
e2e_start_program
e2e_orca_wait_said "$mark" "Arquivo LUMEVAW.TXT nao existe" "start-up without the verse file" >/dev/null
mark=$(e2e_orca_mark)
xdotool key --clearmodifiers Return
e2e_orca_wait_said "$mark" "^Lumeva For Windows frame" "start-up after the warning" >/dev/null
e2e_orca_wait_said "$mark" "Aurivel for Windows vs\. 1\.01 Você pode acrescentar mais versículos" \
  "start-up after the warning" >/dev/null
pass "start-up after the warning: Orca says the window and its initial text"
main=$(e2e_wait_window "$E2E_TITLE")
e2e_key "$main" --clearmodifiers s
e2e_expect_exit 0 "Sair, after the warning"

# ---- Orca started after the program, in a session whose X server does not
# hold the accessibility bus's address (the toolkit then asks the bus) ----
e2e_end_pid "$E2E_ORCA_PID"
E2E_ORCA_PID=''
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:false >/dev/null || fail "the accessibility status could not be turned off"
xprop -root -remove AT_SPI_BUS
orca_after_program "without the address on the X server" 20

# ---- The accessibility bus and Orca, both started after the program ----
e2e_end_pid "$E2E_ORCA_PID"
e2e_end_pid "$E2E_ATSPI_PID"
E2E_ORCA_PID=''
E2E_ATSPI_PID=''
xprop -root -remove AT_SPI_BUS
e2e_place_program --none
one_verse 30 "Versiculo 30, de antes do barramento, lido quando o leitor inicia."
e2e_start_program
main=$(e2e_wait_window "$E2E_TITLE")
e2e_start_accessibility_bus
e2e_start_orca
e2e_orca_wait_said 0 "Versiculo 30, de antes do barramento, lido quando o leitor inicia\. Teste 1:30" \
  "the accessibility bus and Orca after the program" >/dev/null
pass "the accessibility bus and Orca started after the program: Orca says the verse"
e2e_key "$main" --clearmodifiers s
e2e_expect_exit 0 "Sair, with the accessibility bus started after the program"
