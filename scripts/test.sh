#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the program's tests
# under ThreadSanitizer, then the fuzz targets for a short bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --tests
jobs=$(nproc)

# The window tests of a build again under a Wayland compositor: weston with a
# seat (its X11 back end inside Xvfb), then headless without one.
wayland_tests() {
  local filter='PointerCrossingTest|RupinakoWaylandTest'
  (cd "$1" && "$top/scripts/with-xvfb.sh" "$top/scripts/with-weston.sh" ctest --output-on-failure -R "$filter")
  (cd "$1" && "$top/scripts/with-weston.sh" --headless ctest --output-on-failure -R "$filter")
}

# The window tests need an X server: the normal build's tests run under Xvfb.
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$top/build" && "$top/scripts/with-xvfb.sh" ctest --output-on-failure -j "$jobs")
wayland_tests "$top/build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$top/scripts/build.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DRUPINAKO_SANITIZE=ON
(cd "$top/build-asan" && "$top/scripts/with-xvfb.sh" ctest --output-on-failure -j "$jobs")
wayland_tests "$top/build-asan"
unset ASAN_OPTIONS UBSAN_OPTIONS

# ThreadSanitizer needs a build of its own. The program's look-ahead loader
# is where pictures decode on several threads at once (sharing the decoders'
# memory gate): the program's tests, which run it on real pictures, are built
# and run, and nothing else, to keep the time down.
TARGETS=tests_app "$top/scripts/build.sh" "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUPINAKO_TSAN=ON
(cd "$top/build-tsan" && "$top/scripts/with-xvfb.sh" ctest --output-on-failure -j "$jobs" -L '^tests_app$')

if [ -d "$top/fuzz" ]; then
  CC=clang CXX=clang++ "$top/scripts/build.sh" "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRUPINAKO_FUZZ=ON -DRUPINAKO_TESTS=OFF
  "$top/scripts/fuzz.sh" "$top/build-fuzz" 20
fi
echo "all tests passed"
