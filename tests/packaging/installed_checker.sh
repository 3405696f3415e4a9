#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The checker of the unpacked .deb, through its command /usr/bin/lumevaw-check:
# without an argument, and given the link in the program folder, it names the
# file to edit, the verse file in /etc that the link leads to. For a user who
# may not change that file it tells how: sudoedit, or a copy of the program
# folder; and --fix into a folder the user may not write suggests a copy in
# a folder of the user's own. For whoever may change the file, no advice.
# With the verse file in /etc deleted by hand, it names that file and tells
# how dpkg brings the package's sample back. With a personal folder that
# the user's menu opens, it checks and imports into that folder's verse
# file, and its advice points there; its advice names commands on PATH.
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
# A HOME of the test's own, the reader's when the test runs as root.
mkdir -p "$scratch/home"
[ "$(id -u)" != 0 ] || chown 65534:65534 "$scratch/home"
export HOME=$scratch/home
unset XDG_DATA_HOME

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
  "sudoedit $verse_file" "  lumevaw-menu --pasta-pessoal"
! grep -q "/usr/lib/lumevaw/lumevaw-menu" <<<"$report" || fail "lumevaw-check names a command that is not on PATH: $report"
pass "for a user who may not change it: sudoedit $verse_file, or a personal folder made by the command lumevaw-menu"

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

# ---- With a personal folder ----
# The reader makes one with the package's lumevaw-menu; the package's
# checker then serves it, and the system's file stays as it was.
report=$(as_reader "$root/usr/bin/lumevaw-menu" --pasta-pessoal 2>&1) || fail "lumevaw-menu --pasta-pessoal: $report"
personal=$scratch/home/Lumeva/LUMEVAW.TXT
cp "$verse_file" "$scratch/system-before"
report=$(as_reader "$checker" 2>&1) || fail "lumevaw-check with a personal folder: exit code $?: $report"
expect_in "$report" "lumevaw-check with a personal folder" "Arquivo: $personal"
! grep -q sudoedit <<<"$report" || fail "lumevaw-check with a personal folder gives advice: $report"
printf 'João 3:16 Porque Deus amou o mundo de tal maneira.\n' >"$scratch/novos.txt"
chmod 644 "$scratch/novos.txt"
report=$(as_reader "$checker" --import "$scratch/novos.txt" 2>&1) || fail "lumevaw-check --import with a personal folder: exit code $?: $report"
expect_in "$report" "lumevaw-check --import with a personal folder" "Arquivo: $personal"
grep -q "Porque Deus amou o mundo de tal maneira" "$personal" || fail "--import did not add the verse to $personal"
cmp -s "$verse_file" "$scratch/system-before" || fail "--import with a personal folder changed the system's verse file"
make_read_only
report=$(as_reader "$checker" "$link" 2>&1) || fail "lumevaw-check on the system's file with a personal folder: exit code $?: $report"
expect_in "$report" "lumevaw-check on the system's file with a personal folder" "sudoedit $verse_file" "$personal"
! grep -q -- --pasta-pessoal <<<"$report" || fail "lumevaw-check tells a user who has a personal folder to make one: $report"
make_writable
pass "with a personal folder, lumevaw-check checks and imports into its verse file, and its advice points there"
