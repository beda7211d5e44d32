#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures and builds the tree,
# or only the targets that TARGETS names (space-separated) when it is set.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ -z "$1" ] || [ "${1#-}" != "$1" ]; then
  echo "usage: $0 BUILD-DIR [CMAKE-OPTION...]" >&2
  exit 2
fi
dir=$1; shift
cmake -S "$top" -B "$dir" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
# shellcheck disable=SC2086 # TARGETS is a list of names
cmake --build "$dir" -j "$(nproc)" ${TARGETS:+--target $TARGETS}
