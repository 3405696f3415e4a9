#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that this machine lacks, as root (or
# through sudo, where it is at hand):
#
#   tools/install-deps.sh run     what building and running the program need
#                                 (tools/run.sh)
#   tools/install-deps.sh [test]  that, and everything the tests, the lint and
#                                 the packages' checks need (tools/test.sh)
#
# A package manager already at work (a fresh desktop often upgrades itself)
# is waited for, up to LUMEVAW_APT_WAIT seconds (600 unless told).
set -euo pipefail

# ---- run: building and running the program ----
run_packages=(
  # build
  cmake ninja-build g++ pkgconf libfontconfig-dev libxcb1-dev
  qt6-base-dev qt6-base-dev-tools
  # the toolkit's bridge to screen readers, turned on when a reader starts later
  qt6-base-private-dev
  # run: "Times New Roman" is Liberation Serif here, the other fonts DejaVu
  fonts-liberation fonts-dejavu-core
)

# ---- test: the tests, the lint and the packages' checks ----
test_packages=(
  # the unit and window tests, and the benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libxcb-damage0-dev
  # end-to-end tests and benchmarks under a real X server
  xvfb xdotool x11-utils imagemagick
  # what a copy of the verse puts on the X clipboard, read back
  xclip
  # each end-to-end run's own session bus
  dbus-daemon dbus-bin
  # the end-to-end test of Alt+F4 needs a window manager
  openbox
  # the end-to-end test of what a screen reader says: the accessibility bus
  # and the Orca screen reader (with the system's own Python)
  at-spi2-core orca python3-pyatspi python3
  # packages: the Debian package's build and its checks, the checks of what
  # it and the portable folder install, and a Wayland compositor for the
  # windows' app id
  dpkg-dev debhelper build-essential lintian man-db file desktop-file-utils appstream
  weston qt6-wayland
  # the Debian package as Debian's own QA checks it, each in a clean chroot
  # made from Debian's packages: the source package (from the tree, by git),
  # sbuild and the chroots it and autopkgtest run in (unshare mode, on the
  # subordinate ids set up below), piuparts, the manual pages' lint and the
  # binaries' symbol versions
  git mmdebstrap uidmap sbuild autopkgtest piuparts mandoc binutils
  # hardening: the fuzz target on clang's libFuzzer, the leak check, the trace of opens
  clang-14 libclang-rt-14-dev valgrind strace
  # tools/lint.sh: the checks that find faults, Qt's among them, and the format
  clang-tidy-14 clazy clang-format-14
  # tools/lint.sh: the check of every shell script
  shellcheck
  # hardening: the run outside a desktop session needs the D-Bus launcher it must not start
  dbus-x11
  # the checker's --import on a collection no one here wrote, shown by the
  # program with its clock pinned
  fortunes-br libfaketime
  # lumevaw-biblias (--bibles, --import-bible), built where the SWORD library
  # is: the library, imp2vs for the test's own module, and two of Debian's
  # Bibles with diatheke to compare them with
  libsword-dev libsword-utils diatheke sword-text-web sword-text-sparv
  # packaging: lumevaw-menu's entries read by GLib (gio), started at login by two
  # autostart runners (openbox's, which needs PyXDG, and dex)
  libglib2.0-bin python3-xdg dex
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
wait_seconds=${LUMEVAW_APT_WAIT:-600}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "$0: installing packages needs root: run it as root" >&2
    exit 1
  }
  as_root=(sudo)
fi

# sbuild and autopkgtest build their chroots without root's powers, in a
# user namespace: the user who runs the tests needs a range of subordinate
# ids (adduser gives one to every user it makes, but none to root). The range
# starts past every range already given.
subordinate_ids() {
  local user=${SUDO_USER:-$(id -un)} first
  [ "$1" = test ] || return 0
  if grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null; then
    return 0
  fi
  first=$(cat /etc/subuid /etc/subgid 2>/dev/null |
    awk -F: 'BEGIN { end = 300000 } $3 != "" && $2 + $3 > end { end = $2 + $3 } END { print end }')
  echo "Giving $user the subordinate ids $first-$((first + 65535))"
  "${as_root[@]}" usermod --add-subuids "$first-$((first + 65535))" \
    --add-subgids "$first-$((first + 65535))" "$user"
}

# apt-get update waits for no lock of its own: it is tried again while
# another package manager holds the package lists.
apt_update() {
  local deadline=$((SECONDS + wait_seconds)) log said=''
  log=$(mktemp)
  until "${as_root[@]}" apt-get update -qq 2>"$log"; do
    if ! grep -q 'Could not get lock' "$log" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    [ -n "$said" ] || echo "Waiting for the package manager at work (at most ${wait_seconds}s)..."
    said=yes
    sleep 5
  done
  cat "$log" >&2
  rm -f "$log"
}

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = 'install ok installed' ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout="$wait_seconds" "${missing[@]}"
fi
subordinate_ids "${1:-test}"
