#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every text a user reads calls the user's verses "versículo(s)", as the
program's own window does: no file below says "verso" or "versos".

    user_words.py SOURCE_DIR

Each row of TEXTS is a set of files and the part of them a user reads: the
whole file, or, for C++ sources, their string literals alone (the code's
names and comments are the developers'). The words match whole, in any
case: "versículo", "inverso", "reverso" and "universo" are other words.
"""
import pathlib
import re
import sys

FORBIDDEN = re.compile(r"(?<!\w)versos?(?!\w)", re.IGNORECASE)

# A C++ source's tokens that can hold a quote: comments, string and
# character literals (a raw string's delimiter is kept short, as ours are).
CPP_TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"'
    r'|"(?P<string>(?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'',
    re.DOTALL)


def whole(text, accepted=frozenset()):
    return text


def string_literals(text, accepted=frozenset()):
    """The C++ string literals of a source, one a line, but the accepted."""
    found = []
    for token in CPP_TOKEN.finditer(text):
        for group in ("raw", "string"):
            literal = token.group(group)
            if literal is not None and literal not in accepted:
                found.append(literal)
    return "\n".join(found)


TEXTS = [
    ("src/checker/*.cpp", string_literals),       # lumevaw-check's messages
    ("src/*.cpp", string_literals),               # the program's own texts
    ("src/platform/**/*.cpp", string_literals),
    ("resources/*.ui", whole),                    # the window and About
    ("packaging/lumevaw-menu.in", whole),
    ("packaging/LEIAME.txt", whole),
    ("packaging/man/*.1", whole),
    ("packaging/lumevaw.metainfo.xml.in", whole),
    ("packaging/lumevaw.desktop.in", whole),
    ("README.md", whole),
]

# Words of the user's own files that the checker reads, not words it
# writes: a spreadsheet's column may be headed "verso".
ACCEPTED_INPUT = {"src/checker/import_source.cpp": {"verso"}}

# What the reading above must find, and what it must leave alone.
SELF_CHECK = [
    (whole, "um verso por linha", True),
    (whole, "Os Versos ficam", True),
    (whole, "O ARQUIVO DE VERSOS", True),
    (whole, "--fix meus-versos.txt", True),
    (whole, "um versículo por linha", False),
    (whole, "o inverso, o reverso e o universo", False),
    (whole, "a versão 1.01", False),
    (string_literals, 'err << "Os versos de " + file;', True),
    (string_literals, 'const char* m = R"(um verso)";', True),
    (string_literals, "int versos = 0;  // os versos lidos\nchar c = '\"';", False),
    (string_literals, '/* "verso" */ auto s = "versículo";', False),
]


def offending_lines(text):
    return [line for line in text.splitlines() if FORBIDDEN.search(line)]


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for read, sample, expected in SELF_CHECK:
        if bool(offending_lines(read(sample))) != expected:
            faults.append(f"the check {'misses' if expected else 'flags'} {sample!r}")
    for pattern, read in TEXTS:
        files = sorted(root.glob(pattern))
        if not files:
            faults.append(f"{pattern}: no such file")
        for path in files:
            name = path.relative_to(root).as_posix()
            text = read(path.read_text(encoding="utf-8"), ACCEPTED_INPUT.get(name, frozenset()))
            for line in offending_lines(text):
                faults.append(f"{name}: {line.strip()}")
    for fault in faults:
        print(f"FAIL: {fault}")
    if not faults:
        print(f"ok - no \"verso\" in the user's texts of {len(TEXTS)} kinds of file")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
