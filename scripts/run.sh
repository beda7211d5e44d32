#!/usr/bin/env bash
# run.sh [FOLDER...]: sets everything up and runs rupinako on the folders
# given, or on a copy of the bundled samples when none is given.
#
# The build is quiet: one progress line, with the whole log in build/build.log,
# which is shown only when the build fails. After a run without a window, the
# program's summary is followed by the full path of the folder that holds the
# sheets, on a line of its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
log=$build/build.log
"$top/scripts/install-deps.sh"
mkdir -p "$build"

# Keeps the build's output in the log and shows how far it got on one line
# (updated in place on a terminal).
show_progress() {
  local line
  : > "$log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [ -t 1 ] && [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      printf '\rBuilding rupinako (log: %s) ... %3d%%' "$log" "${BASH_REMATCH[1]}"
    fi
  done
}

start=$SECONDS
if [ -t 1 ]; then
  printf 'Building rupinako (log: %s) ...' "$log"
else
  printf 'Building rupinako (log: %s) ...\n' "$log"
fi
if ! "$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUPINAKO_TESTS=OFF 2>&1 | show_progress; then
  [ -t 1 ] && echo
  cat "$log"
  echo "The build failed; its log is above and in $log." >&2
  exit 1
fi
if [ -t 1 ]; then
  printf '\r\033[KBuilt rupinako in %d s (log: %s).\n' "$((SECONDS - start))" "$log"
else
  echo "Built rupinako in $((SECONDS - start)) s."
fi

if [ $# -eq 0 ]; then
  rm -rf "$build/sample-run"
  mkdir -p "$build/sample-run"
  cp -r "$top/samples/photos" "$build/sample-run/"
  set -- "$build/sample-run/photos"
  echo "Running on a copy of the samples: $build/sample-run/photos"
fi

# The program's messages pass through as they come; a summary among them means
# the run had no window, and then the sheets' folder is named after it.
output=$build/run-output.txt
status=0
"$build/app/rupinako" "$@" | tee "$output" || status=$?
if [ "$status" -eq 0 ] && grep -q '枚のファイルが作成されました。' "$output"; then
  # The sheets lie in the folder that holds the last folder argument.
  last=""
  for arg in "$@"; do
    while [ "${arg%/}" != "$arg" ] && [ "$arg" != / ]; do arg=${arg%/}; done
    if [ -n "$arg" ] && [ "$arg" != / ] && [ -d "$arg" ]; then last=$arg; fi
  done
  if [ -n "$last" ]; then
    (cd -- "$(dirname -- "$last")" && pwd)
  fi
fi
exit "$status"
