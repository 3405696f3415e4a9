#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program never writes. Through start-up, several "Outro" presses, the
# About dialog and the end, the verse file keeps its bytes and its time of
# modification, nothing appears in or goes from the program's folder, and
# the program opens nothing there for writing: strace sees every open and
# every change of a name the program asks for. Nor does fontconfig write a
# cache for the program, where a font folder's cache is stale or missing.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_xvfb

presses=5
read -ra sobre <<<"$(e2e_middle sobre)"        # within the main window
read -ra about_ok <<<"$(e2e_middle about_ok)"  # within the About dialog

e2e_place_program
folder=$(realpath "$E2E_DIR/program")
trace="$E2E_DIR/trace"

before=$(e2e_folder_state "$folder")

# LeakSanitizer cannot stop a process that strace traces; a sanitizer build
# of the program leaves its leaks to the tests that run without strace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

e2e_start_traced_program open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,truncate,link,linkat,symlink,symlinkat "$trace"

window=$(e2e_wait_window "$E2E_TITLE")
e2e_press_times "$presses" "$window" o

e2e_xdotool windowfocus --sync "$window" mousemove --window "$window" --sync "${sobre[@]}" click 1
about=$(e2e_wait_window About)
e2e_xdotool windowfocus --sync "$about" mousemove --window "$about" --sync "${about_ok[@]}" click 1
e2e_wait_unmapped "$about"
pass "start-up, $presses presses of o, the About dialog opened and closed"

e2e_key "$window" s
# strace ends once every process it follows has ended: one that outlives the
# program (a bus daemon it started) would keep it waiting.
if ! e2e_wait_strace; then
  kill -0 "$E2E_PID" 2>/dev/null && fail "s: the program was still running ${E2E_WAIT}s later"
  fail "s ended the program, but strace still follows a process that the program started"
fi
[ "$E2E_RC" = 0 ] || fail "the program ended with exit code $E2E_RC"
pass "s ends the program with exit code 0"

after=$(e2e_folder_state "$folder")
[ "$after" = "$before" ] || fail "the program's folder changed:
$(diff <(echo "$before") <(echo "$after"))"
pass "the verse file keeps its bytes and its time, the folder its contents"

# The path a traced call names, made absolute: relative to the folder that
# -y names for the descriptor (AT_FDCWD: the working folder), else the
# program's own, where it was started.
absolute() {
  local base=$1 path=$2
  case "$path" in
    /*) echo "$path" ;;
    *) echo "$base/$path" ;;
  esac
}

# The trace must have seen the picks, or it proves nothing.
picks=$(grep -cE "open(at)?\(.*\"[^\"]*/LUMEVAW\.TXT\", O_RDONLY" "$trace" || true)
[ "$picks" -ge $((presses + 1)) ] ||
  fail "strace saw $picks opens of LUMEVAW.TXT for reading, expected at least $((presses + 1))"

writes=''
while IFS= read -r line; do
  [[ $line =~ ^[0-9]+\ +([a-z0-9]+)\((.*)$ ]] || continue
  call=${BASH_REMATCH[1]} arguments=${BASH_REMATCH[2]}
  case "$call" in
    open | openat)
      [[ $arguments =~ O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND ]] || continue ;;
  esac
  base=$folder
  [[ $arguments =~ ^(AT_FDCWD|[0-9]+)\<([^>]*)\>, ]] && base=${BASH_REMATCH[2]}
  rest=$arguments
  while [[ $rest =~ \"([^\"]*)\"(.*)$ ]]; do
    path=$(absolute "$base" "${BASH_REMATCH[1]}")
    rest=${BASH_REMATCH[2]}
    case "$path" in
      "$folder" | "$folder"/*) writes+="$line"$'\n' ;;
    esac
  done
done <"$trace"
[ -z "$writes" ] || fail "the program asked to write in its folder:
$writes"
pass "strace saw $picks reads of the verse file and no open for writing in the folder"

# ---- Stale font caches: fontconfig writes no cache either ----
# A font setup of the test's own, which the program takes as the user's
# (FONTCONFIG_FILE): a font folder whose cache, in a cache folder of the
# test's own, is stale (a font copied in after the cache was made), and a
# second folder with no cache yet. fontconfig would write both caches in
# the first cache folder it can write, the user's (in HOME) as for a user
# who is not root. Without HOME, and with no other cache folder, none is
# writable, and fontconfig would say so.
fonts="$E2E_DIR/fonts"
own_caches="$E2E_DIR/font-caches"
mkdir -p "$fonts/stale" "$fonts/new" "$own_caches"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/stale/"
# A configuration of the two folders and the cache folders CACHE_FOLDERS.
font_setup() {
  local cache_folders=$1
  cat <<CONF
<?xml version="1.0"?>
<fontconfig>
  <dir>$fonts/stale</dir>
  <dir>$fonts/new</dir>
  $cache_folders
</fontconfig>
CONF
}
font_setup "<cachedir prefix=\"xdg\">fontconfig</cachedir><cachedir>$own_caches</cachedir>" \
  >"$E2E_DIR/fonts.conf"
font_setup "<cachedir prefix=\"xdg\">fontconfig</cachedir>" >"$E2E_DIR/fonts-no-home.conf"
export FONTCONFIG_FILE="$E2E_DIR/fonts.conf"
saved_home=$HOME
unset HOME  # so that fc-cache writes in the test's own cache folder
fc-cache "$fonts/stale" || fail "fc-cache could not cache the test's fonts"
export HOME=$saved_home
[ -n "$(ls "$own_caches")" ] || fail "fc-cache made no cache in $own_caches"
cp /usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf "$fonts/stale/"
touch -d '2001-09-09 01:46:40' "$fonts/stale"  # unlike the time the cache holds
cp /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf "$fonts/new/"

# Starts the program, waits for its window and ends it with s.
start_and_end() {
  local window
  e2e_start_program
  window=$(e2e_wait_window "$E2E_TITLE")
  e2e_key "$window" s
  e2e_expect_exit 0 "s ($1)"
}

trap e2e_cleanup EXIT
e2e_place_program
caches_before=$(e2e_folder_state "$own_caches")
home_before=$(e2e_folder_state "$HOME")
start_and_end "stale font caches"
[ "$(e2e_folder_state "$own_caches")" = "$caches_before" ] ||
  fail "fontconfig wrote the stale cache again: $(ls -l "$own_caches")"
[ "$(e2e_folder_state "$HOME")" = "$home_before" ] ||
  fail "fontconfig wrote in HOME: $(find "$HOME" -newer "$E2E_DIR/fonts.conf")"
pass "a stale font cache and a font folder with none: no cache written"

export FONTCONFIG_FILE="$E2E_DIR/fonts-no-home.conf"
unset HOME
start_and_end "without HOME"
export HOME=$saved_home
! grep -i fontconfig "$E2E_DIR/stderr" ||
  fail "without HOME fontconfig complained: $(cat "$E2E_DIR/stderr")"
pass "without HOME and a cache folder: fontconfig neither writes nor complains"
