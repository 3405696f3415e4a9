#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The checker of the unpacked .deb, through its command /usr/bin/lumevaw-check:
# without an argument, and given the link in the program folder, it names the
# file to edit, the verse file in /etc that the link leads to. For a user who
# may not change that file it tells how: sudoedit, or a copy of the program
# folder; and --fix into a folder the user may not write suggests a copy in
# a folder of the user's own. For whoever may change the file, no advice.
# With the verse file in /etc deleted by hand, it names that file and tells
# how dpkg brings the package's sample back.
#
#   installed_checker.sh OUT
set -euo pipefail
out=$(realpath "${1:?the folder make_packages.sh filled}")

source "$(dirname "$0")/qa_lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
# A copy of the unpacked tree whose link leads to the copy's own /etc file,
# as the installed link leads to /etc/lumevaw/LUMEVAW.TXT.
root=$scratch/root
cp -a "$out/root" "$root"
link=$root/usr/lib/lumevaw/LUMEVAW.TXT
verse_file=$root/etc/lumevaw/LUMEVAW.TXT
[ "$(readlink "$link")" = /etc/lumevaw/LUMEVAW.TXT ] || fail "LUMEVAW.TXT points at $(readlink "$link")"
ln -sfn "$verse_file" "$link"
checker=$root/usr/bin/lumevaw-check

# Runs the checker as a user who may not change the verse file: as root,
# as nobody; otherwise as this user, with the file and its folder read-only.
as_reader() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$scratch/home" "$@"
  else
    HOME="$scratch/home" "$@"
  fi
}
make_read_only() {
  [ "$(id -u)" = 0 ] || chmod a-w "$verse_file" "$(dirname "$verse_file")"
}
make_writable() { chmod u+w "$verse_file" "$(dirname "$verse_file")"; }

expect_in() {
  local text=$1 what=$2
  shift 2
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "$what: no \"$expected\" in:
$text"
  done
}

for args in "" "$link"; do
  what="lumevaw-check ${args:-(no argument)}"
  report=$("$checker" ${args:+"$args"} 2>&1) || fail "$what: exit code $?: $report"
  expect_in "$report" "$what" "Arquivo: $link" "O arquivo a editar é $verse_file"
  ! grep -q sudoedit <<<"$report" || fail "$what: advice for someone who may change the file: $report"
done
pass "without an argument and given the link, lumevaw-check names the file to edit, $verse_file"

make_read_only
report=$(as_reader "$checker" 2>&1) || fail "lumevaw-check as a reader: exit code $?: $report"
expect_in "$report" "lumevaw-check as a reader" "O arquivo a editar é $verse_file" \
  "sudoedit $verse_file" "$root/usr/lib/lumevaw/lumevaw-menu --pasta-pessoal"
pass "for a user who may not change it: sudoedit $verse_file, or a personal folder"

status=0
report=$(as_reader "$checker" --fix "$verse_file" "$(dirname "$verse_file")/LUMEVAW.NOVO" 2>&1) || status=$?
[ "$status" = 2 ] || fail "--fix into /etc/lumevaw as a reader: exit code $status: $report"
expect_in "$report" "--fix into /etc/lumevaw as a reader" "nada foi escrito" \
  "lumevaw-check --fix $verse_file ~/LUMEVAW.NOVO" "sudo cp ~/LUMEVAW.NOVO $verse_file"
[ ! -e "$(dirname "$verse_file")/LUMEVAW.NOVO" ] || fail "--fix wrote into the read-only folder"
make_writable
pass "--fix into a folder the user may not write: a copy in the user's own folder, then sudo cp"

# The verse file deleted by hand: the installed link leads to
# /etc/lumevaw/LUMEVAW.TXT, which is not there. Where this machine has one,
# the checker runs in a mount namespace of its own with an empty folder in
# /etc/lumevaw's place.
without_verse_file() {
  if [ ! -e /etc/lumevaw/LUMEVAW.TXT ]; then
    "$@"
  else
    # shellcheck disable=SC2016  # expanded by the inner shell
    unshare --mount sh -c 'mount -t tmpfs none /etc/lumevaw && exec "$@"' sh "$@"
  fi
}
ln -sfn /etc/lumevaw/LUMEVAW.TXT "$link"
status=0
report=$(without_verse_file "$checker" 2>&1) || status=$?
[ "$status" = 2 ] || fail "lumevaw-check without the verse file: exit code $status: $report"
expect_in "$report" "lumevaw-check without the verse file" \
  "lumevaw-check: $link: o link leva a /etc/lumevaw/LUMEVAW.TXT, que não existe" \
  "com, como root:" "  apt-get install --reinstall -o Dpkg::Options::=--force-confmiss lumevaw" \
  "Só reinstalar não basta"
ln -sfn "$verse_file" "$link"
pass "without /etc/lumevaw/LUMEVAW.TXT: it names that file and how dpkg's confmiss brings it back"
