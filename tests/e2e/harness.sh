#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The harness keeps its own promises: its table of the windows' parts is the
# one the layouts give, and a run ends everything it was told to end and
# removes its folder, whether it fails (then its failure reports are
# printed) or passes (then none is), also when a process was ended early.
source "$(dirname "$0")/lib.sh" "$@"

# ---- The layout table against resources/*.ui ----
# Each part's rectangle within its window, added up through the widgets
# that hold it, and each window's inside from its ClientWidth and
# ClientHeight.
from_layouts=$(/usr/bin/python3 - "$E2E_TREE/resources" <<'PY'
import sys, xml.etree.ElementTree as ET
parts = {"TFORM1.ui": {"main": None, "text_view": "Memo1", "outro": "BitBtn1",
                       "sobre": "BitBtn3", "sair": "BitBtn2"},
         "TABOUTBOX.ui": {"about": None, "about_ok": "OKButton"}}
for ui, names in parts.items():
    form = ET.parse(f"{sys.argv[1]}/{ui}").getroot().find("widget")
    number = lambda name: form.find(f"property[@name='{name}']/number").text
    def find(widget, name, x, y):
        for child in widget.findall("widget"):
            r = child.find("property[@name='geometry']/rect")
            cx, cy = x + int(r.find("x").text), y + int(r.find("y").text)
            if child.get("name") == name:
                return f"{r.find('width').text}x{r.find('height').text}+{cx}+{cy}"
            found = find(child, name, cx, cy)
            if found:
                return found
    for part, widget in names.items():
        rect = f"{number('ClientWidth')}x{number('ClientHeight')}+0+0" if widget is None \
            else find(form, widget, 0, 0)
        print(part, rect)
PY
)
[ -n "$from_layouts" ] || fail "no part read from the layouts"
while read -r part rect; do
  [ "$(e2e_rect "$part")" = "$rect" ] || fail "the table has $part at $(e2e_rect "$part"), the layout at $rect"
done <<<"$from_layouts"
pass "the table's parts lie where the layouts put them: $(tr '\n' ' ' <<<"$from_layouts")"

# ---- A run ends what it started ----
# A run under the harness, in a shell of its own, that starts an X server,
# a process it ends early and one it leaves to the end, then ends as told
# (pass or fail); it prints its folder and the PIDs left to end.
# shellcheck disable=SC2016  # expanded by the inner shell
run='source "$1/lib.sh" "$2" "$3"
  e2e_start_xvfb
  sleep 300 >/dev/null 2>&1 &
  kept=$!
  e2e_end_at_exit $kept
  sleep 300 >/dev/null 2>&1 &
  e2e_end_at_exit $!
  e2e_end_pid $!
  report() { echo "report: the run failed"; }
  e2e_on_failure report
  echo "$E2E_DIR $E2E_BUS_PID $E2E_XVFB_PID $kept"
  [ "$4" = pass ] || fail "on purpose"'
for outcome in fail pass; do
  rc=0
  out=$(bash -c "$run" _ "$E2E_HERE" "$E2E_PROGRAM" "$E2E_SAMPLE" "$outcome" 2>&1) || rc=$?
  read -r dir pids <<<"$(head -n1 <<<"$out")"
  expected_rc=1 reports=1
  [ "$outcome" = pass ] && expected_rc=0 reports=0
  [ "$rc" = "$expected_rc" ] || fail "a run that should $outcome ended with $rc: $out"
  { [ -n "$dir" ] && [ ! -e "$dir" ]; } || fail "a run that should $outcome left its folder ${dir:-(none)}"
  left=()
  for pid in $pids; do
    kill -0 "$pid" 2>/dev/null && left+=("$pid")
  done
  # What it left is ended here, by its PID, as the harness ends its own.
  [ ${#left[@]} -eq 0 ] || {
    e2e_end_at_exit "${left[@]}"
    fail "a run that should $outcome left running: ${left[*]}"
  }
  [ "$(grep -c '^report: the run failed$' <<<"$out")" = "$reports" ] ||
    fail "a run that should $outcome printed its failure reports wrongly: $out"
  pass "a run that should $outcome ends with $rc, removes its folder and leaves nothing running"
done
