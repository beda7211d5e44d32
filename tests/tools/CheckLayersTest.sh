#!/usr/bin/env bash
# CheckLayersTest.sh CHECKER: the layer check passes a tree whose includes go
# downwards and fails, naming the file, on each kind of upward include.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$tree/$(dirname "$1")"; printf '#include "%s"\n' "$2" > "$tree/$1"; }
put platform/os/Good.cpp platform/rtl/Exception.h
put platform/graphics/Good.cpp platform/os/SafeFile.h
put components/search/Good.cpp platform/display/HeadlessDisplay.h
put app/Good.cpp components/search/TSearchFile.h
bash "$checker" "$tree" || { echo "a clean tree was refused"; exit 1; }

for planted in "platform/os/Bad.cpp platform/graphics/TBitmap.h" \
               "platform/rtl/Bad.h platform/classes/TObject.h" \
               "platform/display/Bad.cpp app/MainWindow1.h" \
               "components/search/Bad.cpp app/SheetNames.h"; do
  set -- $planted
  put "$1" "$2"
  if out=$(bash "$checker" "$tree" 2>&1); then
    echo "planted $1 -> $2 was not caught"; exit 1
  fi
  grep -q "^$1:1: includes $2" <<<"$out" || { echo "unexpected report: $out"; exit 1; }
  rm "$tree/$1"
done
echo "layer check ok"
