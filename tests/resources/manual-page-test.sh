#!/usr/bin/env bash
# manual-page-test.sh <page>: the manual page renders in a UTF-8 terminal
# without a single groff warning, and shows the sheet's whole file name on one
# line.
set -euo pipefail
page=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff > /dev/null || fail "groff is missing (bash scripts/install-deps.sh --tests)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -ww turns on every warning; -P-cbou gives plain text without overstriking.
groff -man -Tutf8 -ww -P-cbou "$page" > "$work/page.txt" 2> "$work/warnings.txt" || fail "groff failed"
if [ -s "$work/warnings.txt" ]; then
  cat "$work/warnings.txt" >&2
  fail "groff warns about $page"
fi
grep -qF "“１：１ルピナ ～ FOLDER_N.jpg”" "$work/page.txt" || {
  cat "$work/page.txt" >&2
  fail "the sheet name is not shown whole"
}
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" "$work/page.txt" || fail "no section $section"
done
echo "manual page renders cleanly"
