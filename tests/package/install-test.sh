#!/usr/bin/env bash
# install-test.sh <build-dir> <source-dir>: `cmake --install` of this build
# into a staging folder (DESTDIR) gives a development copy that works on its
# own: the installed headers include only installed headers and compile with
# pkg-config's flags alone; the example program, copied out of the tree, builds
# against the staging prefix with its own CMakeLists.txt (find_package) and
# with its Makefile (pkg-config), and both builds count the pictures of a
# made folder headless. Nothing of the source or build tree is used.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cmake make pkg-config c++; do
  command -v "$tool" > /dev/null || fail "$tool is missing"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/package/example-checks.sh
. "$source/tests/package/example-checks.sh"

stage=$work/stage
prefix=/opt/rupinako
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
root=$stage$prefix
for lib in platform searchfile shinebutton; do
  so=$(find "$root/lib" -name "librupinako-$lib.so.*.*.*" | head -1)
  [ -n "$so" ] || fail "librupinako-$lib is not installed"
  soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ -n "$soname" ] && [ -L "$(dirname "$so")/$soname" ] || fail "$so: SONAME '$soname' has no link"
  [ -L "$(dirname "$so")/librupinako-$lib.so" ] || fail "no development link librupinako-$lib.so"
done
check_installed_headers "$root"

cp -r "$source/examples/picture-counter" "$work/example"
build_example_cmake "$root" "$work/cmake-build"
build_example_make "$root" "$work/make-build"
# Neither build refers to the trees this copy was installed from.
if grep -rlF -e "$source" -e "$build" "$work/cmake-build" "$work/make-build" --include='*.make' --include='*.txt' \
     --include='*.cmake' --include='*.d' --include='*.log' --include='*.cpp' > "$work/mentions"; then
  cat "$work/mentions" >&2
  fail "the example's build refers to the source or build tree"
fi
run_example "$work/cmake-build/picture-counter"
run_example "$work/make-build/picture-counter" LD_LIBRARY_PATH="$(dirname "$(find "$root/lib" -name 'librupinako-platform.so' | head -1)")"
echo "the staged install builds and runs the example with CMake and with make"
