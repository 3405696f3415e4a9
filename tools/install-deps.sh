#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing need and
# that this machine lacks. Run as root (or with sudo at hand).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the toolkit's bridge to screen readers, turned on when a reader starts later
  qt6-base-private-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # run: "Times New Roman" is Liberation Serif here, the other fonts DejaVu
  fonts-liberation fonts-dejavu-core
  # end-to-end tests and benchmarks under a real X server
  xvfb xdotool x11-utils imagemagick libxcb1-dev libxcb-damage0-dev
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
  # packaging: lumevaw-menu's entries read by GLib (gio), started at login by two
  # autostart runners (openbox's, which needs PyXDG, and dex), and its shell checked
  libglib2.0-bin python3-xdg dex
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
