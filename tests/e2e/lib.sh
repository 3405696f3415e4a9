# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The end-to-end harness: the one file a test script sources. Each test gets
# a private X server, a private session bus, its own HOME, a scratch folder
# with its own copy of the program beside the verse file it chooses, and a
# way to wait for windows, send keys and collect the exit code. Every wait
# has a limit (E2E_WAIT seconds). Everything started here is ended by its PID
# when the test script exits, whether it passed or not.
#
# A test script is run as:  script.sh [PROGRAM [SAMPLE_VERSE_FILE]]
# (the build's program, build/program/LUMEVAW.EXE, and the bundled sample
# verses, data/LUMEVAW.TXT, unless told) and sources this file first:
#   source "$(dirname "$0")/lib.sh" "$@"
#
# A script that runs the program as outside a desktop session, with no
# session bus at all, says so before sourcing this file:
#   E2E_SESSION_BUS=none
#   source "$(dirname "$0")/lib.sh" "$@"
# No bus is started then, and DBUS_SESSION_BUS_ADDRESS is unset.
#
# The harness's parts, each about one thing:
#   lib/core.sh           the run's folder and environment, the processes it
#                         ends, the session bus, the X server, the window
#                         manager, the program placed, started and awaited
#   lib/windows.sh        the windows' layout, finding windows, keys, clicks,
#                         pixels, stacking, activation and placement
#   lib/traced.sh         the program run under strace
#   lib/screen_reader.sh  the accessibility bus and the Orca screen reader

set -euo pipefail

E2E_HERE=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
# shellcheck source=lib/core.sh
source "$E2E_HERE/lib/core.sh" "$@"
# shellcheck source=lib/windows.sh
source "$E2E_HERE/lib/windows.sh"
# shellcheck source=lib/traced.sh
source "$E2E_HERE/lib/traced.sh"
# shellcheck source=lib/screen_reader.sh
source "$E2E_HERE/lib/screen_reader.sh"
# shellcheck source=lib/pinned_clock.sh
source "$E2E_HERE/lib/pinned_clock.sh"
