#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A collection that no one here wrote: Debian's Portuguese fortunes
# (fortunes-br, UTF-8) imported by the checker lying beside the program
# into the sample verse file. Every entry is added or reported, the count
# and the CR LF line ends are right, the result passes the plain check, a
# second import adds nothing and says so, and the program, its clock pinned by libfaketime so that the pick
# lands on an imported entry, shows that entry exactly: its text view read
# through the accessibility tree.
#
#   imported_fortunes.sh PROGRAM SAMPLE_VERSE_FILE CHECKER
source "$(dirname "$0")/lib.sh" "$@"
checker=$(realpath "${3:?the built lumevaw-check}")
fortunes=/usr/share/games/fortunes/brasil
[ -r "$fortunes" ] || fail "$fortunes is missing: run tools/install-deps.sh (fortunes-br)"
e2e_need_faketime

e2e_place_program
folder="$E2E_DIR/program"
verses="$folder/LUMEVAW.TXT"
cp "$checker" "$folder/lumevaw-check"
sample_count=$(head -n1 "$E2E_SAMPLE" | tr -d '\r')

# ---- The import, by the checker beside the program ----
rc=0
"$folder/lumevaw-check" --import "$fortunes" >"$E2E_DIR/import.out" 2>"$E2E_DIR/import.err" || rc=$?
[ "$rc" -le 1 ] || fail "the import failed ($rc): $(cat "$E2E_DIR/import.err")"
summary=$(grep '^Adicionadas: ' "$E2E_DIR/import.out") || fail "no summary: $(cat "$E2E_DIR/import.out")"
read -r added entries left < <(sed -E 's/^Adicionadas: ([0-9]+) entradas? de ([0-9]+)(; de fora: ([0-9]+).*)?\.$/\1 \2 \4/' <<<"$summary")
left=${left:-0}

# What the source holds, counted here on its own.
source_entries=$(python3 "$E2E_HERE/fortune_entries.py" count "$fortunes")
[ "$entries" = "$source_entries" ] || fail "the import saw $entries entries; the source has $source_entries"
[ $((added + left)) = "$entries" ] || fail "$added added and $left left out of $entries: $summary"
reported=$(grep -cE '^linha [0-9]+: .*(não adicionada|nada a adicionar)' "$E2E_DIR/import.out" || true)
[ "$reported" = "$left" ] || fail "$left left out but $reported reported: $(cat "$E2E_DIR/import.out")"
[ $((rc == 1)) = $((left > 0)) ] || fail "exit code $rc with $left left out"
[ "$(head -n1 "$verses" | tr -d '\r')" = $((sample_count + added)) ] ||
  fail "the count line is $(head -n1 "$verses"), not $((sample_count + added))"
[ "$(tr -cd '\n' <"$verses" | wc -c)" = "$(grep -c $'\r$' "$verses")" ] ||
  fail "a line of the verse file does not end in CR LF"
[ "$(wc -l <"$verses")" = $((sample_count + added + 1)) ] || fail "the verse file has $(wc -l <"$verses") lines"
pass "fortunes-br: $summary"
grep -q '^Sem referência' "$E2E_DIR/import.out" && pass "$(grep '^Sem referência' "$E2E_DIR/import.out")"

# ---- The plain check of the result: every verse shows as written ----
# The verses with no reference are counted here on their own: verse lines
# whose columns 1 to 24 are blanks.
blank_references=$(tail -n +2 "$verses" | tr -d '\r' | LC_ALL=C grep -c '^[[:blank:]]\{24\}.*[^[:blank:]]' || true)
rc=0
"$folder/lumevaw-check" "$verses" >"$E2E_DIR/check.out" 2>&1 || rc=$?
[ "$rc" = 0 ] || fail "the plain check of the imported file exits with $rc: $(head -n 15 "$E2E_DIR/check.out")"
grep -q "^Nota: $blank_references versículos não têm referência" "$E2E_DIR/check.out" ||
  fail "the check does not count the $blank_references verses with no reference: $(cat "$E2E_DIR/check.out")"
grep -q '^Tudo certo' "$E2E_DIR/check.out" || fail "the check's verdict: $(tail -n 1 "$E2E_DIR/check.out")"
pass "the imported file passes the plain check: $(grep '^Nota' "$E2E_DIR/check.out")"

# ---- The same import again ----
before=$(md5sum <"$verses")
rc=0
"$folder/lumevaw-check" --import "$fortunes" >"$E2E_DIR/again.out" 2>&1 || rc=$?
[ "$rc" = 1 ] || fail "a second import exits with $rc: $(tail -n 3 "$E2E_DIR/again.out")"
grep -q "^Nenhuma entrada adicionada de $entries; de fora: $entries (.*repetidas" "$E2E_DIR/again.out" ||
  fail "a second import is not reported: $(tail -n 3 "$E2E_DIR/again.out")"
grep -q '^Nada foi escrito' "$E2E_DIR/again.out" || fail "a second import says nothing of the file"
[ "$(md5sum <"$verses")" = "$before" ] || fail "a second import changed the verse file"
! grep -q '^Adicionadas' "$E2E_DIR/again.out" || fail "a second import that wrote nothing says it added"
pass "a second import adds nothing and says so: $(grep '^Nenhuma' "$E2E_DIR/again.out")"

# ---- An imported entry on the screen ----
# The entry is chosen from the source alone; the time of day that makes the
# program pick it, and the text the window must show, follow.
expected_file=$E2E_DIR/expected
read -r minute second hundredth < <(python3 "$E2E_HERE/fortune_entries.py" pick "$fortunes" "$verses" \
  "$expected_file") || fail "no imported entry to show"

# The accessibility bus, for reading the text view; ended with the test.
e2e_start_accessibility_bus

e2e_start_xvfb
e2e_start_program_at "$minute" "$second" "$hundredth"

e2e_expect_picked "$expected_file" "the imported entry"

e2e_key "$(e2e_wait_window "$E2E_TITLE")" s
e2e_expect_exit 0 "s after the imported verse"
