#!/usr/bin/env bash
# JpegVersionCheckTest.sh CHECK C-COMPILER INCLUDE-DIRS: the configure-time
# libjpeg check (cmake/CheckJpegVersion.cmake, run as a script) accepts the
# headers the build uses and libjpeg-turbo 2.1 of the 6.2 interface, and
# refuses every other library, naming what it found and what is supported.
set -euo pipefail
check=$1; cc=$2; includes=$3
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# run DIR: the check over the headers in DIR; its output in $tree/out.
run() { (cd "$tree" && cmake -DCMAKE_C_COMPILER="$cc" "-DJPEG_INCLUDE_DIRS=$1" -P "$check") > "$tree/out" 2>&1; }

# fake NAME ABI TURBO-NAME TURBO-NUMBER BITS: a jpeglib.h whose jconfig.h
# defines these ("-": left out).
fake() {
  mkdir -p "$tree/$1"
  echo '#include "jconfig.h"' > "$tree/$1/jpeglib.h"
  {
    echo "#define JPEG_LIB_VERSION $2"
    [ "$3" = - ] || echo "#define LIBJPEG_TURBO_VERSION $3"
    [ "$4" = - ] || echo "#define LIBJPEG_TURBO_VERSION_NUMBER $4"
    echo "#define BITS_IN_JSAMPLE $5"
  } > "$tree/$1/jconfig.h"
}

run "$includes" || { echo "the build's own libjpeg was refused:"; cat "$tree/out"; exit 1; }
fake first 62 2.1.0 2001000 8
fake last 62 2.1.99 2001099 8
for ok in first last; do
  run "$tree/$ok" || { echo "libjpeg-turbo $ok 2.1 was refused:"; cat "$tree/out"; exit 1; }
done

fake older 62 2.0.6 2000006 8
fake newer 62 3.0.1 3000001 8
fake abi80 80 2.1.5 2001005 8
fake ijg9 90 - - 8
fake bits12 62 2.1.5 2001005 12
for refused in "older|JPEG_LIB_VERSION 62, LIBJPEG_TURBO_VERSION 2.0.6 (2000006), BITS_IN_JSAMPLE 8" \
               "newer|JPEG_LIB_VERSION 62, LIBJPEG_TURBO_VERSION 3.0.1 (3000001), BITS_IN_JSAMPLE 8" \
               "abi80|JPEG_LIB_VERSION 80, LIBJPEG_TURBO_VERSION 2.1.5 (2001005), BITS_IN_JSAMPLE 8" \
               "ijg9|JPEG_LIB_VERSION 90, LIBJPEG_TURBO_VERSION none (none), BITS_IN_JSAMPLE 8" \
               "bits12|JPEG_LIB_VERSION 62, LIBJPEG_TURBO_VERSION 2.1.5 (2001005), BITS_IN_JSAMPLE 12"; do
  name=${refused%%|*}; found=${refused#*|}
  if run "$tree/$name"; then
    echo "$name was accepted:"; cat "$tree/out"; exit 1
  fi
  # CMake wraps the message: compare it as one line.
  text=$(tr -s ' \n' '  ' < "$tree/out")
  for want in "unsupported version in '$tree/$name'" "Found: $found." "Supported: libjpeg-turbo 2.1.x"; do
    grep -qF "$want" <<<"$text" || { echo "$name: the message lacks \"$want\":"; cat "$tree/out"; exit 1; }
  done
done
echo "libjpeg version check ok"
