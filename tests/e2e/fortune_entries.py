#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A fortune file as the end-to-end test of the import reads it on its own,
apart from the checker's code.

    fortune_entries.py count FORTUNES
        prints the number of entries
    fortune_entries.py pick FORTUNES VERSE_FILE EXPECTED
        chooses an entry to show: the first of several lines, with accents
        and a "-- Autor" short enough to be its reference; prints the
        minute, second and hundredth of a time of day at 12 h whose clock
        makes the program pick it from VERSE_FILE (its generator, seeded as
        the program seeds it), and writes to EXPECTED the text the window
        must show
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from time_to_pick import time_to_pick  # noqa: E402

BLANK = re.compile(r"[ \t\v\f]+")


def entries(path):
    """The pieces between "%" lines, the empty ones among them too, but not
    the nothing behind the last; each a list of its lines."""
    found, current = [], []
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.strip() == "%":
            found.append(current)
            current = []
        else:
            current.append(line)
    if any(line.strip() for line in current):
        found.append(current)
    return found


def joined(lines):
    return " ".join(BLANK.sub(" ", line).strip() for line in lines if line.strip())


def shown_entry(path):
    """The verse line of the first entry fit to be shown."""
    for entry in entries(path):
        body = [line for line in entry if line.strip()]
        if len(body) < 3 or not body[-1].strip().startswith("-- "):
            continue
        author = joined([body[-1].strip()[3:]])
        text = joined(body[:-1])
        if len(author) <= 22 and len(text) <= 231 and re.search("[^\x00-\x7f]", text):
            return (author.ljust(24) + text).encode("cp1252")
    sys.exit("no entry fits")


def main():
    if sys.argv[1] == "count":
        print(len(entries(sys.argv[2])))
        return
    source, verse_file, expected = sys.argv[2:5]
    time_to_pick(verse_file, shown_entry(source), expected)


if __name__ == "__main__":
    main()
