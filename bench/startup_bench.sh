#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up benchmark: the time from starting the program to its main window
# being mapped under a private Xvfb and to its first paint being finished,
# and its peak resident memory, beside references measured in the same run,
# interleaved round by round:
#   xmessage   showing a verse of the same length (an Xaw program), its bytes
#              of code page 1252 as Latin-1 in the C locale
#   xmsg-utf8  xmessage showing the same verse in a UTF-8 locale, through a
#              font set as such a locale needs
#   bare Qt    the floor: the barest Qt Widgets window of the same shape, a
#              label and three buttons in the toolkit's own style and font
#              (bench/bare_window.cpp)
#   text view  the same shape with a rich text view in a bold serif font, in
#              the Fusion style (bench/text_view_window.cpp): a heavier
#              floor, kept for comparison with earlier figures
# All are started and watched by the same helper (bench/map_watch.cpp).
#
#   startup_bench.sh PROGRAM SAMPLE_VERSE_FILE BARE_WINDOW TEXT_VIEW_WINDOW MAP_WATCH [ROUNDS]
#
# With LUMEVAW_BENCH_BEFORE naming another build of the program (an earlier
# commit), that one runs in the same rounds too, as "before".
#
# Prints the medians and the ratios of the program to the references. It
# judges nothing: it fails only when something could not be measured.
set -euo pipefail

program=$(realpath "${1:?the program}")
sample=$(realpath "${2:?the sample verse file}")
bare=$(realpath "${3:?the bare Qt window}")
text_view=$(realpath "${4:?the window with a text view}")
watch=$(realpath "${5:?the map watcher}")
rounds=${6:-21}
settle_ms=300  # the run after mapping (the first paint) before memory is read

work=$(mktemp -d "${TMPDIR:-/tmp}/lumevaw-bench.XXXXXX")
xvfb_pid='' bus_pid=''
cleanup() {
  local status=$?
  for pid in $bus_pid $xvfb_pid; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_STYLE_OVERRIDE WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No session bus for any of them: given none at all, the bare Qt window would
# launch a bus daemon of its own (dbus-x11) and leave it running, which the
# program does not; an address that names no bus keeps both from it alike.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# A private session bus, as a desktop session has one: without it the
# toolkit's D-Bus library would start a bus daemon that outlives the run.
: >"$work/bus"
setpriv --pdeathsig TERM dbus-daemon --session --nofork --nopidfile \
  --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=3 3>"$work/bus" </dev/null >/dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 200); do
  [ -s "$work/bus" ] && break
  sleep 0.05
done
[ -s "$work/bus" ] || { echo "the session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# No reset when the last client leaves, which happens between any two runs:
# while it resets the server refuses new clients.
: >"$work/display"
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  grep -q '^[0-9]\+$' "$work/display" && break
  sleep 0.05
done
grep -q '^[0-9]\+$' "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

mkdir "$work/program"
cp "$program" "$work/program/LUMEVAW.EXE"
cp "$sample" "$work/program/LUMEVAW.TXT"
names=(program xmessage xmsg-utf8 bare text-view)
if [ -n "${LUMEVAW_BENCH_BEFORE:-}" ]; then
  mkdir "$work/before"
  cp "$LUMEVAW_BENCH_BEFORE" "$work/before/LUMEVAW.EXE"
  cp "$sample" "$work/before/LUMEVAW.TXT"
  names+=(before)
fi

# The verse of median length, as the program shows it: the text, then the
# reference (the first 24 characters of the line). Bytes of code page 1252,
# which xmessage's default font shows as Latin-1.
verse=$(tail -n +2 "$sample" | tr -d '\r' |
  awk '{ ref = substr($0, 1, 24); sub(/ +$/, "", ref); print length($0) "\t" substr($0, 25) " " ref }' |
  sort -n | awk -F'\t' '{ line[NR] = $2 } END { print line[int((NR + 1) / 2)] }')
verse_utf8=$(iconv -f CP1252 -t UTF-8 <<<"$verse")

run() {
  case "$1" in
    program | before) (cd "$work/$1" && "$watch" "$settle_ms" ./LUMEVAW.EXE) ;;
    xmessage) LC_ALL=C "$watch" "$settle_ms" xmessage "$verse" ;;
    # (Its complaint that the font set lacks charsets no verse uses is dropped.)
    xmsg-utf8) "$watch" "$settle_ms" xmessage -xrm '*international: true' "$verse_utf8" 2>/dev/null ;;
    bare) "$watch" "$settle_ms" "$bare" ;;
    text-view) "$watch" "$settle_ms" "$text_view" ;;
  esac
}

declare -A mapped_us painted_us hwm_kb
measure() {
  local name=$1 line
  line=$(run "$name") || { echo "$name: not measured" >&2; exit 1; }
  [[ "$line" =~ ^mapped_us=([0-9]+)\ painted_us=([0-9]+)\ hwm_kb=([0-9]+)\ exit=([0-9]+)$ ]] ||
    { echo "$name: unexpected report: $line" >&2; exit 1; }
  if [ "$name" = program ] && [ "${BASH_REMATCH[4]}" != 0 ]; then
    echo "program: exit code ${BASH_REMATCH[4]} after SIGTERM, expected 0" >&2
    exit 1
  fi
  mapped_us[$name]+="${BASH_REMATCH[1]} "
  painted_us[$name]+="${BASH_REMATCH[2]} "
  hwm_kb[$name]+="${BASH_REMATCH[3]} "
}

# One unmeasured round warms the caches (fonts, the loader, the disk).
for name in "${names[@]}"; do run "$name" >/dev/null; done

for round in $(seq "$rounds"); do
  # Each round starts with another one, so none always goes first.
  for i in "${!names[@]}"; do
    measure "${names[$(((round + i) % ${#names[@]}))]}"
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A ms ps mb
for name in "${names[@]}"; do
  # Unrounded, for the ratios; rounded when printed.
  ms[$name]=$(median <<<"${mapped_us[$name]}" | awk '{ printf "%.3f", $1 / 1000 }')
  ps[$name]=$(median <<<"${painted_us[$name]}" | awk '{ printf "%.3f", $1 / 1000 }')
  mb[$name]=$(median <<<"${hwm_kb[$name]}" | awk '{ printf "%.4f", $1 / 1024 }')
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "start-up under Xvfb, $rounds rounds, medians"
printf '  %-10s %10s %11s %14s\n' '' 'mapped ms' 'painted ms' 'peak RSS MiB'
for name in "${names[@]}"; do
  printf '  %-10s %10.1f %11.1f %14.1f\n' "$name" "${ms[$name]}" "${ps[$name]}" "${mb[$name]}"
done
echo "ratios (goal in brackets)"
echo "  mapped,  program / bare Qt:  $(ratio "${ms[program]}" "${ms[bare]}") (<= 0.85)"
echo "  painted, program / bare Qt:  $(ratio "${ps[program]}" "${ps[bare]}") (<= 0.95)"
echo "  memory,  program / bare Qt:  $(ratio "${mb[program]}" "${mb[bare]}") (<= 1.00)"
echo "  mapped,  program / text view: $(ratio "${ms[program]}" "${ms[text-view]}") (the heavier floor)"
echo "  painted, program / text view: $(ratio "${ps[program]}" "${ps[text-view]}")"
echo "  memory,  program / text view: $(ratio "${mb[program]}" "${mb[text-view]}")"
echo "  mapped,  program / xmessage: $(ratio "${ms[program]}" "${ms[xmessage]}") (as near 1 as a Qt program gets)"
echo "  painted, program / xmessage: $(ratio "${ps[program]}" "${ps[xmessage]}")"
echo "  mapped,  program / xmessage in UTF-8: $(ratio "${ms[program]}" "${ms[xmsg-utf8]}")"
echo "  painted, program / xmessage in UTF-8: $(ratio "${ps[program]}" "${ps[xmsg-utf8]}")"
if [ -n "${ms[before]:-}" ]; then
  echo "  mapped,  program / before:   $(ratio "${ms[program]}" "${ms[before]}")"
  echo "  painted, program / before:   $(ratio "${ps[program]}" "${ps[before]}")"
  echo "  memory,  program / before:   $(ratio "${mb[program]}" "${mb[before]}")"
fi
