#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The verse copied from the text view, after Ctrl+A or the view's menu's
# "Selecionar tudo", reaches the X clipboard as a person would paste it: the
# verse and its reference, without the blanks that pad the reference's
# columns and the view's empty lines below.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

# A verse file of one verse: REFERENCE and TEXT (code page 1252).
one_verse() {
  printf '1\r\n%-24s%s\r\n' "$1" "$2" >"$E2E_DIR/program/LUMEVAW.TXT"
}

# Whether the X clipboard holds EXPECTED, set in HELD as $(...) reads it.
clipboard_holds() {
  held=$(timeout 2 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null) || held=''
  [ "$held" = "$1" ]
}

# Waits until the X clipboard holds EXPECTED; WHAT says after what.
expect_clipboard() {
  local expected=$1 what=$2 held=''
  e2e_until clipboard_holds "$expected" || fail "$what: the clipboard holds \"$held\", not \"$expected\""
  # $(...) drops the newlines at the end: the bytes themselves are compared.
  [ "$(timeout 2 xclip -selection clipboard -o -t UTF8_STRING | od -An -c)" = \
    "$(printf '%s' "$expected" | od -An -c)" ] ||
    fail "$what: the clipboard holds blanks or empty lines after \"$expected\""
}

e2e_place_program --none
one_verse 'Salmo 23:1' $'O Senhor \xe9 o meu pastor; nada me faltar\xe1.'
e2e_start_program
window=$(e2e_wait_window "$E2E_TITLE")
read -r x y <<<"$(e2e_middle text_view)"

e2e_click "$window" "$x" "$y"
e2e_key "$window" ctrl+a ctrl+c
expect_clipboard 'O Senhor é o meu pastor; nada me faltará. Salmo 23:1' "Ctrl+A Ctrl+C"
pass "Ctrl+A Ctrl+C: the clipboard holds the verse and its reference, nothing after them"

one_verse 'Jo 3:16' 'Porque Deus amou o mundo de tal maneira.'
e2e_key "$window" alt+o
e2e_click "$window" "$x" "$y"
windows=$(e2e_visible_windows | wc -l)
xdotool click 3
menu_open() { [ "$(e2e_visible_windows | wc -l)" -gt "$windows" ]; }
e2e_until menu_open || fail "the text view's menu did not open"
xdotool key t  # the menu has the keyboard: "Selecionar &tudo"
e2e_key "$window" ctrl+c
expect_clipboard 'Porque Deus amou o mundo de tal maneira. Jo 3:16' "Selecionar tudo, Ctrl+C"
pass "the menu's Selecionar tudo, then Ctrl+C: the clipboard holds the new verse, nothing after it"

e2e_key "$window" alt+s
e2e_expect_exit 0 "Alt+S"
