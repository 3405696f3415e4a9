#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs the Orca screen reader for one end-to-end test.

    orca_for_test.py PREFS_DIR DEBUG_LOG

Orca as installed, with two differences that a test needs:
- its debug log is written line by line, so that the test can wait for what
  it says while it runs (Orca opens the log block-buffered);
- it starts beside the Orca of another test: each test runs in a session of
  its own (X server, session bus, accessibility bus), where this Orca is the
  only screen reader, but Orca refuses to start while any process of the
  same user is called orca.
"""
import builtins
import runpy
import sys

prefs, log = sys.argv[1], sys.argv[2]

open_as_asked = builtins.open


def open_log_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return open_as_asked(file, mode, buffering=1, encoding="utf-8")
    return open_as_asked(file, mode, *args, **kwargs)


builtins.open = open_log_line_buffered

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca", "--user-prefs", prefs, "--debug-file", log]
sys.exit(main())
