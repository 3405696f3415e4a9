#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Bibles that no one here wrote: Debian's sword-text-web (English) and
# sword-text-sparv (Spanish) imported by reference, with Portuguese book
# names and, for the Spanish one, its own. Every verse asked for is in the
# verse file or reported by its reference; every verse in the file has,
# word for word, the text that `diatheke -f plain` gives for the same key,
# except where diatheke runs two words into one across a note it drops
# ("bornSon"): there the import keeps them apart, and the test lists each
# such word and requires the known ones. A Strong's number that diatheke
# leaves in its plain text ("<H2416>") is no word of the verse: the import
# strips them, and the test counts those it meets.
#
#   real_modules.py CHECKER
import os
import re
import subprocess
import sys
import tempfile

checker = sys.argv[1]

# The Bibles are Debian's, in the system folder: the commands run in a HOME
# of the test's own and without SWORD_PATH, so that no Bible of whoever runs
# the test is found instead.
home = tempfile.TemporaryDirectory()
ENV = {name: value for name, value in os.environ.items() if name != "SWORD_PATH"}
ENV["HOME"] = home.name

# Portuguese and Spanish names as the references below write them, and
# the English names that diatheke reads.
BOOKS = {
    "Gênesis": "Genesis", "Êxodo": "Exodus", "Salmos": "Psalms", "Obadias": "Obadiah",
    "João": "John", "Romanos": "Romans", "1 Coríntios": "I Corinthians",
    "2 Macabeus": "II Maccabees", "Atos": "Acts", "Apocalipse": "Revelation of John",
}

CASES = [
    ("engWEB2015eb",
     "Gênesis 1; Gn 2:4; Gn 4:1; Gn 26:19; Êxodo 2:10; Êx 18:3; Salmos 23; Sl 3:1; "
     "João 3; 1 Co 13; Obadias 1:1; Rm 8:28-39; 2 Macabeus 12:45",
     # Words that diatheke runs together in these verses, as the import
     # keeps them: they must all be found.
     {"João 3:16": "born Son", "Gênesis 1:1": "God created", "Gênesis 2:4": "Yahweh God",
      "Obadias 1:1": "Lord Yahweh says"}),
    ("spaRV1909eb",
     "Génesis 1; Salmos 23; Juan 3; 1 Corintios 13; Romanos 8; Hechos 2:1-4; Apocalipsis 22:21",
     {}),
]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def diatheke(module, key):
    out = subprocess.run(["diatheke", "-b", module, "-f", "plain", "-k", key],
                         capture_output=True, text=True, timeout=60, env=ENV).stdout
    # The verse follows "KEY: "; a heading before the verse comes first,
    # the module's name in brackets last.
    at = out.find(key + ": ")
    if at < 0:
        return None
    text = out[at + len(key) + 2:]
    text = text[:text.rfind(f"({module})")]
    return text.split()


def compare(ours, theirs):
    """The words that theirs glues, as ours gives them; None if they differ otherwise."""
    glued, i = [], 0
    for word in theirs:
        if i < len(ours) and ours[i] == word:
            i += 1
            continue
        for k in range(2, 5):
            if "".join(ours[i:i + k]) == word:
                glued.append(" ".join(ours[i:i + k]).rstrip(",.;:!?”’)"))
                i += k
                break
        else:
            return None
    return glued if i == len(ours) else None


total_verses = total_glued = 0
for module, references, known in CASES:
    with tempfile.TemporaryDirectory() as folder:
        verse_file = os.path.join(folder, "LUMEVAW.TXT")
        ran = subprocess.run([checker, "--import-bible", module, references, verse_file],
                             capture_output=True, text=True, timeout=120, env=ENV)
        if ran.returncode not in (0, 1):
            fail(f"{module}: exit {ran.returncode}: {ran.stderr}")
        summary = re.search(r"^Adicionados: (\d+) versículos? de (\d+)", ran.stdout, re.M)
        if not summary:
            fail(f"{module}: no summary: {ran.stdout}")
        added, asked = int(summary[1]), int(summary[2])
        lines = open(verse_file, "rb").read().decode("cp1252").split("\r\n")
        verses = [line for line in lines[1:] if line]
        if int(lines[0]) != len(verses) or len(verses) != added:
            fail(f"{module}: count {lines[0]}, {len(verses)} verses, {added} added")
        reported = re.findall(r"^(\S.*? \d+:\d+): ", ran.stdout, re.M)
        if added + len(reported) != asked:
            fail(f"{module}: {asked} asked, {added} added, {len(reported)} reported:\n{ran.stdout}")
        # The verse file checks clean.
        check = subprocess.run([checker, verse_file], capture_output=True, text=True,
                               timeout=60, env=ENV)
        if check.returncode != 0:
            fail(f"{module}: the verse file does not check clean: {check.stdout}")

        glued_here, stripped = {}, 0
        for line in verses:
            reference, text = line[:24].rstrip(), line[24:]
            book, numbers = reference.rsplit(" ", 1)
            key = BOOKS.get(book, book) + " " + numbers
            theirs = diatheke(module, key)
            if theirs is None:
                fail(f"{module}: diatheke gives nothing for {key}")
            strongs = r"\s*<[GH]\d+[a-z]?>"
            stripped += len(re.findall(strongs, " ".join(theirs)))
            theirs = re.sub(strongs, "", " ".join(theirs)).split()
            glued = compare(text.split(), theirs)
            if glued is None:
                fail(f"{module} {reference}:\n  ours:     {text}\n  diatheke: {' '.join(theirs)}")
            for words in glued:
                glued_here.setdefault(reference, []).append(words)
        for reference, words in known.items():
            if words not in glued_here.get(reference, []):
                fail(f"{module} {reference}: diatheke glues «{words}», which the import "
                     f"should keep apart; found {glued_here.get(reference)}")
        count = sum(len(words) for words in glued_here.values())
        print(f"PASS: {module}: {added} of {asked} verses imported ({len(reported)} reported), "
              f"each word for word as diatheke gives it; {stripped} Strong's numbers that diatheke "
              f"shows left out; {count} words that diatheke glues "
              f"kept apart: " + "; ".join(f"{r}: {', '.join(w)}" for r, w in glued_here.items()))
        total_verses += added
        total_glued += count
print(f"PASS: {total_verses} verses compared, {total_glued} glued words kept apart")
