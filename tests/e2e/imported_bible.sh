#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A verse of a Bible installed for the SWORD library, imported by the
# checker lying beside the program into the sample verse file, and shown by
# the program exactly: the module is the test's own (an IMP file built by
# imp2vs, in the test's SWORD_PATH), its verse in OSIS markup with a
# Strong's number and a note between two words; the program's clock is
# pinned by libfaketime so that the pick lands on it, and its text view is
# read through the accessibility tree.
#
#   imported_bible.sh PROGRAM SAMPLE_VERSE_FILE CHECKER BIBLES
source "$(dirname "$0")/lib.sh" "$@"
checker=$(realpath "${3:?the built lumevaw-check}")
bibles=$(realpath "${4:?the built lumevaw-biblias}")
command -v imp2vs >/dev/null || fail "imp2vs is missing: run tools/install-deps.sh (libsword-utils)"
e2e_need_faketime

e2e_place_program
folder="$E2E_DIR/program"
verses="$folder/LUMEVAW.TXT"
cp "$checker" "$folder/lumevaw-check"
cp "$bibles" "$folder/lumevaw-biblias"

# ---- The module ----
export SWORD_PATH="$E2E_DIR/library"
mkdir -p "$SWORD_PATH/mods.d" "$SWORD_PATH/modules/texts/rawtext/pte2e"
cat >"$E2E_DIR/pte2e.imp" <<'IMP'
$$$John 3:16
Porque Deus amou o mundo de tal maneira que deu o seu <w lemma="strong:G5207">Filho</w><note type="explanation">Ou: o único.</note><w lemma="strong:G3439">unigênito</w>, para que todo aquele que nele crê não pereça.
IMP
imp2vs "$E2E_DIR/pte2e.imp" -o "$SWORD_PATH/modules/texts/rawtext/pte2e" >"$E2E_DIR/imp2vs.log" 2>&1 ||
  fail "imp2vs did not build the module: $(cat "$E2E_DIR/imp2vs.log")"
printf '%s\n' '[PtE2E]' 'DataPath=./modules/texts/rawtext/pte2e/' 'ModDrv=RawText' 'SourceType=OSIS' \
  'Encoding=UTF-8' 'Lang=pt' 'Description=Bíblia do teste' >"$SWORD_PATH/mods.d/pte2e.conf"

# ---- The import, by the checker beside the program ----
sample_count=$(head -n1 "$E2E_SAMPLE" | tr -d '\r')
"$folder/lumevaw-check" --import-bible PtE2E "Joao 3:16" >"$E2E_DIR/import.out" 2>&1 ||
  fail "the import failed ($?): $(cat "$E2E_DIR/import.out")"
grep -q '^Adicionados: 1 versículo de 1\.$' "$E2E_DIR/import.out" || fail "$(cat "$E2E_DIR/import.out")"
[ "$(head -n1 "$verses" | tr -d '\r')" = $((sample_count + 1)) ] ||
  fail "the count line is $(head -n1 "$verses"), not $((sample_count + 1))"
"$folder/lumevaw-check" >"$E2E_DIR/check.out" 2>&1 ||
  fail "the verse file does not check clean: $(cat "$E2E_DIR/check.out")"
pass "João 3:16 imported beside the program; the verse file checks clean"

# ---- The imported verse on the screen ----
# The time of day whose hundredths make the program pick the imported verse,
# and the text the window shows.
imported="Porque Deus amou o mundo de tal maneira que deu o seu Filho unigênito, para que todo aquele"
imported+=" que nele crê não pereça."
read -r minute second hundredth < <(python3 "$E2E_HERE/lib/time_to_pick.py" "$verses" "$E2E_DIR/expected" \
  "João 3:16" "$imported") || fail "the imported verse is not in the verse file as expected"

e2e_start_accessibility_bus
e2e_start_xvfb
e2e_start_program_at "$minute" "$second" "$hundredth"
e2e_expect_picked "$E2E_DIR/expected" "the imported verse"

e2e_key "$(e2e_wait_window "$E2E_TITLE")" s
e2e_expect_exit 0 "s after the imported verse"
