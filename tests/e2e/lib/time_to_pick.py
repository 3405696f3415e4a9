#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The time of day that makes the program pick a given verse line.

    time_to_pick.py VERSE_FILE EXPECTED REFERENCE TEXT
        the verse line REFERENCE (in columns 1 to 24) and TEXT, in
        VERSE_FILE: prints the minute, second and hundredth of a time of day
        at 12 h whose clock makes the program pick it (its generator, seeded
        as the program seeds it), and writes to EXPECTED the text the window
        must show: the text, then the reference
"""
import sys


def pick(seed, count):
    state = (seed * 134775813 + 1) % 2**32
    return (state * count) >> 32


def time_to_pick(verse_file, line, expected):
    """line: the verse line's bytes, as in VERSE_FILE."""
    lines = open(verse_file, "rb").read().split(b"\r\n")
    count = int(lines[0])
    verse = lines.index(line) - 1  # from 0, as the pick counts
    hour = 12
    for second in range(60):
        for hundredth in range(100):
            for minute in range(60):
                if pick((second << 24) | (hundredth << 16) | (hour << 8) | minute, count) == verse:
                    shown = (line[24:] + b" " + line[:24])[:255].decode("cp1252")
                    open(expected, "w", encoding="utf-8").write(shown)
                    print(minute, second, hundredth)
                    return
    sys.exit("no time of day picks verse %d" % verse)


if __name__ == "__main__":
    verse_file, expected, reference, text = sys.argv[1:5]
    time_to_pick(verse_file, (reference.ljust(24) + text).encode("cp1252"), expected)
