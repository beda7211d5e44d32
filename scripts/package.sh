#!/usr/bin/env bash
# package.sh [build-dir]: builds rupinako (in build-package/ unless told) for
# /usr and makes its Debian packages there with `cpack -G DEB`: the program
# (rupinako_*.deb), the shared libraries (librupinako<soversion>_*.deb) and the
# development files (librupinako-dev_*.deb); prints their paths.
# Install with: sudo apt install ./rupinako_*.deb ./librupinako*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build-package}
"$top/scripts/install-deps.sh" --package
mkdir -p "$dir"
echo "Building rupinako in $dir (log: $dir/build.log)"
"$top/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DRUPINAKO_TESTS=OFF > "$dir/build.log" 2>&1 ||
  { cat "$dir/build.log"; exit 1; }
echo "Making the package"
(cd "$dir" && cpack -G DEB) > "$dir/package.log" 2>&1 || { cat "$dir/package.log"; exit 1; }
ls "$dir"/rupinako_*.deb "$dir"/librupinako*.deb
