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
faketime=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n1) || true
[ -n "$faketime" ] || fail "libfaketime is missing: run tools/install-deps.sh"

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
# The verse line it must be, the time of day whose hundredths make the
# program pick it (its generator, seeded as the program seeds it), and the
# text the window shows: the text, then the reference.
read -r minute second hundredth < <(python3 - "$verses" "$E2E_DIR/expected" <<'PY'
import sys
verses, expected = sys.argv[1:3]
line = ("João 3:16".ljust(24) + "Porque Deus amou o mundo de tal maneira que deu o seu Filho "
        "unigênito, para que todo aquele que nele crê não pereça.").encode("cp1252")
lines = open(verses, "rb").read().split(b"\r\n")
count = int(lines[0])
verse = lines.index(line) - 1  # from 0, as the pick counts
def pick(seed, n):
    state = (seed * 134775813 + 1) % 2**32
    return (state * n) >> 32
hour = 12
for second in range(60):
    for hundredth in range(100):
        for minute in range(60):
            if pick((second << 24) | (hundredth << 16) | (hour << 8) | minute, count) == verse:
                shown = (line[24:] + b" " + line[:24])[:255].decode("cp1252")
                open(expected, "w", encoding="utf-8").write(shown)
                print(minute, second, hundredth)
                sys.exit(0)
sys.exit("no time of day picks verse %d" % verse)
PY
) || fail "the imported verse is not in the verse file as expected"

e2e_start_accessibility_bus
e2e_start_xvfb
# A few milliseconds into the hundredth: libfaketime reads the fraction as a
# floating-point number, which may fall just short of it.
printf '2026-01-05 12:%02d:%02d.%02d4\n' "$minute" "$second" "$hundredth" >"$E2E_DIR/faketime"
export TZ=UTC QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export LD_PRELOAD="$faketime" FAKETIME_TIMESTAMP_FILE="$E2E_DIR/faketime" FAKETIME_NO_CACHE=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1
e2e_start_program
unset LD_PRELOAD FAKETIME_TIMESTAMP_FILE FAKETIME_NO_CACHE FAKETIME_DONT_FAKE_MONOTONIC
e2e_wait_window "$E2E_TITLE" >/dev/null
shown=$(e2e_read_text_view "$E2E_PID") || fail "the text view could not be read through the accessibility tree"
expected=$(cat "$E2E_DIR/expected")
[ "$shown" = "$expected" ] || fail "the window shows
  «$shown»
instead of the imported verse
  «$expected»"
pass "the program shows the imported verse exactly: «$shown»"

e2e_key "$(e2e_wait_window "$E2E_TITLE")" s
e2e_expect_exit 0 "s after the imported verse"
