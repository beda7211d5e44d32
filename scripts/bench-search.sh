#!/usr/bin/env bash
# bench-search.sh [build-dir] [runs] [tree-dir]: times a recursive "*.jpg" search of the
# searchfile tool against find on generated trees, as medians of several
# alternating runs within one invocation, and prints the ratio of the two.
#   wide:  100,000 files in 2,000 folders, 60,000 of them matching
#   chain: 1,500 folders, each inside the one before, one match per level
# find prints what the search must read of each match (size, write time), so
# both examine the same files. The trees are made in a temporary folder, or
# made once in tree-dir and kept there for later runs. Not part of the
# tests; results go to stdout. Needs bash 5 (EPOCHREALTIME).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-9}
tool=$build/tools/searchfile/searchfile
[ -x "$tool" ] || { echo "no $tool: build the searchfile target first" >&2; exit 1; }
if [ -n "${3:-}" ]; then
  work=$3
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# wide: 20 folders of 99 folders each (2,000 in all, the base apart), 50
# files in each: 30 pictures and 20 others.
make_wide() {
  local base=$1 t s
  mkdir -p "$base"
  for t in $(seq -w 1 20); do
    for s in $(seq -w 0 99); do
      local d=$base/t$t
      [ "$s" = 00 ] || d=$d/s$s
      mkdir -p "$d"
      (cd "$d" && touch $(printf 'p%02d.jpg ' $(seq 1 30)) $(printf 'n%02d.txt ' $(seq 1 20)))
    done
  done
}

# chain: 1,500 levels of short names (the path stays within the system's
# limit, so that find and any path-based walk can run it), one picture each.
make_chain() {
  local base=$1 i rel=""
  mkdir -p "$base"
  for i in $(seq 1 1500); do rel=$rel/d; done
  mkdir -p "$base$rel"
  (cd "$base" && for i in $(seq 1 1500); do cd d && : > x.jpg && : > y.txt; done)
}

# time_once CMD...: wall time of one run in milliseconds (to 0.001), output
# discarded; read from the shell's own clock, so no process is started to
# take the time.
time_once() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$@" > /dev/null
  end=${EPOCHREALTIME/[.,]/}
  awk -v d=$((end - start)) 'BEGIN { printf "%.3f\n", d / 1000 }'
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

compare() {
  local label=$1 dir=$2 i f s
  local finds=() searches=()
  # One warm-up run of each, then alternating runs so that both see the
  # same load on a shared machine.
  find "$dir" -name '*.jpg' -printf '%s %T@\n' > /dev/null
  "$tool" --recursive --mask '*.jpg' "$dir" > /dev/null
  for i in $(seq 1 "$runs"); do
    finds+=("$(time_once find "$dir" -name '*.jpg' -printf '%s %T@\n')")
    searches+=("$(time_once "$tool" --recursive --mask '*.jpg' "$dir")")
  done
  f=$(printf '%s\n' "${finds[@]}" | median)
  s=$(printf '%s\n' "${searches[@]}" | median)
  local matches
  matches=$("$tool" --recursive --mask '*.jpg' "$dir" | grep -c '^file' || true)
  awk -v l="$label" -v f="$f" -v s="$s" -v m="$matches" -v n="$runs" 'BEGIN {
    printf "%-6s %6d matches  find -printf %7.1f ms  searchfile %7.1f ms  ratio %.2f  (median of %d)\n",
           l, m, f, s, (f > 0 ? s / f : 0), n }'
}

[ -e "$work/wide.done" ] || { rm -rf "$work/wide"; make_wide "$work/wide"; : > "$work/wide.done"; }
[ -e "$work/chain.done" ] || { rm -rf "$work/chain"; make_chain "$work/chain"; : > "$work/chain.done"; }
compare wide "$work/wide"
compare chain "$work/chain"
