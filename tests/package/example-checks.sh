# Shared by install-test.sh and package-test.sh (sourced): checks of an
# installed copy of the libraries under a prefix, and builds and runs of the
# example program against it. Needs fail() and $work from the caller.

# check_installed_headers <prefix>: every include of another Rupinako header
# in an installed header names an installed file, no installed header tests a
# definition of our build (RUPINAKO_HAVE_...), and all of them together
# compile with what pkg-config gives alone.
check_installed_headers() {
  local prefix=$1 header target
  local include=$prefix/include
  [ -f "$include/rupinako/components/shinebutton/ShineSpdBtn.h" ] || fail "no headers under $include/rupinako"
  while IFS= read -r header; do
    while IFS= read -r target; do
      [ -f "$include/$target" ] || fail "${header#$include/} includes $target, which is not installed"
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](rupinako\/[^>"]+)[>"].*/\1/p' "$header")
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform|components)/' "$header"; then
      fail "${header#$include/} includes a header by its path in the source tree"
    fi
  done < <(find "$include/rupinako" -name '*.h')
  if grep -rn 'RUPINAKO_HAVE_' "$include/rupinako"; then
    fail "an installed header depends on a definition of the build"
  fi
  (cd "$include" && find rupinako -name '*.h' | sort | sed 's/.*/#include <&>/') > "$work/all-headers.cpp"
  # shellcheck disable=SC2046
  c++ -std=c++20 -fsyntax-only $(PKG_CONFIG_PATH=$(pc_path "$prefix") pkg-config --cflags rupinako-shinebutton rupinako-searchfile) \
    "$work/all-headers.cpp" 2> "$work/headers.log" || { cat "$work/headers.log" >&2; fail "the installed headers do not compile on their own"; }
}

# The folder of an installed prefix's .pc files.
pc_path() {
  local dir
  dir=$(dirname "$(find "$1/lib" -name rupinako-platform.pc | head -1)")
  [ -d "$dir" ] || fail "no rupinako-platform.pc under $1/lib"
  echo "$dir"
}

# make_picture_tree <folder>: 4 files ending in .jpg (any case), 3 in .bmp,
# and things that must not count: another extension, and a folder named
# like a picture.
make_picture_tree() {
  local top=$1
  mkdir -p "$top/sub/deep" "$top/x.jpg"
  for f in a.jpg B.JPG sub/c.jpg sub/g.jpg sub/deep/d.bmp e.bmp x.jpg/y.bmp notes.txt sub/deep/f.jpeg; do
    printf 'not really a picture' > "$top/$f"
  done
}

# build_example_cmake <prefix> <build-folder>: the example's own CMakeLists.txt,
# finding the package under <prefix> and nowhere else.
build_example_cmake() {
  local prefix=$1 out=$2
  cmake -S "$work/example" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF \
    > "$out.log" 2>&1 && cmake --build "$out" >> "$out.log" 2>&1 || { cat "$out.log" >&2; fail "the example does not build with CMake against $prefix"; }
  local found
  found=$(sed -n 's/^Rupinako_DIR:PATH=//p' "$out/CMakeCache.txt")
  [ "$found" = "$(find "$prefix/lib" -type d -path '*/cmake/Rupinako')" ] || fail "CMake found the package in $found"
}

# build_example_make <prefix> <build-folder>: the example's Makefile, with pkg-config only.
build_example_make() {
  local prefix=$1 out=$2
  mkdir -p "$out"
  (cd "$out" && PKG_CONFIG_PATH=$(pc_path "$prefix") make -f "$work/example/Makefile") > "$out.log" 2>&1 ||
    { cat "$out.log" >&2; fail "the example does not build with its Makefile against $prefix"; }
}

# run_example <program> [env...]: headless on a made tree, each choice of the
# button group gives its count.
run_example() {
  local program=$1; shift
  [ -d "$work/pictures" ] || make_picture_tree "$work/pictures"
  local option expected out
  for option in --jpg:"4 files (*.jpg)" --bmp:"3 files (*.bmp)" --both:"7 files (*.jpg *.bmp)" "":"7 files (*.jpg *.bmp)"; do
    expected=${option#*:}
    option=${option%%:*}
    out=$(env "$@" RUPINAKO_HEADLESS=1 DISPLAY= WAYLAND_DISPLAY= "$program" $option "$work/pictures" 2> "$work/run.err" < /dev/null) ||
      { cat "$work/run.err" >&2; fail "$program $option ended with an error"; }
    [ "$out" = "$expected" ] || fail "$program $option printed '$out', not '$expected'"
  done
}
