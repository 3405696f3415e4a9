#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages pass mandoc's lint without a warning (a .TH line without
# a full date is one).
#
#   manual_pages.sh MAN_DIR
set -euo pipefail
man_dir=${1:?the folder of the manual pages}
shopt -s nullglob
pages=("$man_dir"/*.[1-8])
[ ${#pages[@]} -gt 0 ] || { echo "FAIL: no manual page in $man_dir" >&2; exit 1; }
status=0
for page in "${pages[@]}"; do
  if findings=$(mandoc -T lint -W warning "$page" 2>&1) && [ -z "$findings" ]; then
    echo "ok - $(basename "$page")"
  else
    echo "$findings" >&2
    echo "FAIL: mandoc -T lint warns on $(basename "$page")" >&2
    status=1
  fi
done
exit "$status"
