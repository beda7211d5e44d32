#!/usr/bin/env bash
# package.sh [build-dir]: builds rupinako (in build-package/ unless told) and
# makes its Debian package there with `cpack -G DEB`; prints the file's path.
# Install it with: sudo apt install ./rupinako_<version>_<arch>.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build-package}
"$top/scripts/install-deps.sh" --package
mkdir -p "$dir"
echo "Building rupinako in $dir (log: $dir/build.log)"
"$top/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUPINAKO_TESTS=OFF > "$dir/build.log" 2>&1 ||
  { cat "$dir/build.log"; exit 1; }
echo "Making the package"
(cd "$dir" && cpack -G DEB) > "$dir/package.log" 2>&1 || { cat "$dir/package.log"; exit 1; }
ls "$dir"/rupinako_*.deb
