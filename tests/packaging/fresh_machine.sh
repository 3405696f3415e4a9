#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2016  # dpkg-query's formats and the hook's "$1" are not for this shell
# A newcomer's first run, on a fresh Debian 12 (a minimal bookworm chroot
# from this machine's apt sources, as root without sudo): while another
# package manager holds the package lists and dpkg's lock for a while,
# tools/run.sh waits for it, installs what building and running need and no
# test tool, builds the program and starts it (on Qt's offscreen platform);
# then `cd build && cpack` makes the portable folder's archive. It tells how
# much the run command installed.
#
#   fresh_machine.sh SOURCE_DIR OUT
source "$(dirname "$0")/qa_lib.sh"
LOCK_SECONDS=8

# The part that runs beside the chroot, as mmdebstrap's customize hook:
#   fresh_machine.sh --in-chroot ROOT OUT
in_chroot() {
  local root=$1 out=$2 program=$1/root/tree/build/program/LUMEVAW.EXE
  local before_kb after_kb before_n after_n holder pid tool
  installed() { chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' | awk '/^ii/'; }
  before_n=$(installed | wc -l)
  before_kb=$(installed | awk '{ s += $2 } END { print s }')

  # Another package manager at work: it holds the locks, then lets go.
  rm -f "$out/locked"
  python3 -c 'import fcntl, sys, time
locks = [open(p, "a") for p in sys.argv[3:]]
for f in locks: fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[1]))' "$LOCK_SECONDS" "$out/locked" \
    "$root/var/lib/apt/lists/lock" "$root/var/lib/dpkg/lock-frontend" "$root/var/lib/dpkg/lock" &
  holder=$!
  for _ in $(seq 100); do [ -e "$out/locked" ] && break; sleep 0.1; done
  [ -e "$out/locked" ] || fail "the locks were not taken"

  # tools/run.sh ends by starting the program in its own process.
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen CMAKE_BUILD_PARALLEL_LEVEL="$QA_JOBS" LUMEVAW_APT_WAIT=120 \
    bash -c 'cd /root/tree && exec tools/run.sh' >"$out/run.log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 1200); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
  done
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] || {
    kill "$pid" 2>/dev/null || true
    tail -n 40 "$out/run.log" >&2
    fail "tools/run.sh did not start the program (its output: $out/run.log)"
  }
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(tail -n 20 "$out/run.log")"
  kill "$pid"
  wait "$pid" || true
  wait "$holder" || true
  grep -q 'Waiting for the package manager at work' "$out/run.log" ||
    fail "tools/run.sh did not wait for the package manager"
  pass "tools/run.sh waited for the package manager at work, then installed, built and started the program"

  after_n=$(installed | wc -l)
  after_kb=$(installed | awk '{ s += $2 } END { print s }')
  for tool in clang-14 valgrind weston orca lintian xvfb imagemagick sbuild libgtest-dev libbenchmark-dev; do
    if [[ "$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}' "$tool" 2>/dev/null)" == ii* ]]; then
      fail "tools/run.sh installed $tool, a tool of the tests"
    fi
  done
  pass "tools/run.sh installed $((after_n - before_n)) packages, $(((after_kb - before_kb) / 1024)) MiB, and no test tool"

  qa_logged "$out/cpack.log" "cpack after tools/run.sh failed" \
    chroot "$root" bash -c 'cd /root/tree/build && cpack'
  grep -q '/lumevaw-check$' <<<"$(tar -tzf "$root"/root/tree/build/lumevaw-*.tar.gz)" ||
    fail "the archive of cpack after tools/run.sh has no lumevaw-check"
  pass "cd build && cpack, right after tools/run.sh, made $(basename "$root"/root/tree/build/lumevaw-*.tar.gz)"
}
if [ "${1:-}" = --in-chroot ]; then
  in_chroot "$2" "$3"
  exit 0
fi

source_dir=$(realpath "${1:?the source folder}")
out=${2:?the output folder}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
qa_copy_tree "$source_dir" "$out/tree"
mapfile -t sources < <(qa_sources_files)
mmdebstrap --variant=minbase \
  --customize-hook="copy-in $(printf '%q' "$out/tree") /root" \
  --customize-hook="$(printf '%q --in-chroot "$1" %q' "$(realpath "$0")" "$out")" \
  bookworm /dev/null "${sources[@]}" >"$out/mmdebstrap.log" 2>&1 && status=0 || status=$?
grep '^ok - \|^FAIL: ' "$out/mmdebstrap.log" || true
[ "$status" -eq 0 ] || {
  tail -n 40 "$out/mmdebstrap.log" >&2
  fail "the fresh machine's run failed (the whole log: $out/mmdebstrap.log)"
}
