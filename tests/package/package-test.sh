#!/usr/bin/env bash
# package-test.sh <build-dir> <source-dir> [--no-example]: the Debian packages
# made by `cpack -G DEB` from this build: the program's (its desktop entry,
# icons and manual page), the shared libraries' and the development files';
# each declares what it needs to run. Unpacked together into a temporary root
# with `dpkg -x`, the desktop entry is valid, the installed program makes the
# sheets of the samples headless, and the example program builds against the
# root's /usr (CMake package and pkg-config) and runs. --no-example leaves the
# example out (a sanitizer build, whose libraries need the sanitizer runtime);
# --program-only checks a build of static libraries, which packages the
# program alone, with everything it links declared by its own package.
set -euo pipefail
build=$1
source=$2
example=yes
libraries=yes
case ${3:-} in
  --no-example) example=no ;;
  --program-only) example=no; libraries=no ;;
esac
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v "$tool" > /dev/null || fail "$tool is missing (bash scripts/install-deps.sh --tests)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/package/example-checks.sh
. "$source/tests/package/example-checks.sh"

# The packages, made beside the build rather than in it.
(cd "$build" && cpack -G DEB -B "$work/package") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
one_deb() {   # one_deb <pattern>: the single package file matching it
  local found=("$work"/package/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "cpack made no single $1"
  echo "${found[0]}"
}
deb=$(one_deb 'rupinako_*.deb')
[ "$(dpkg-deb -f "$deb" Package)" = rupinako ] || fail "package name"
# depends_on <deb> <package...>: its Depends names each package.
depends_on() {
  local deb=$1; shift
  local depends names needed
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<< "$depends")
  for needed in "$@"; do
    grep -qxF "$needed" <<< "$names" || fail "$(basename "$deb"): Depends lacks $needed: $depends"
  done
}
debs=("$deb")
if [ "$libraries" = no ]; then
  [ "$(ls "$work"/package/*.deb | wc -l)" -eq 1 ] || fail "more packages than the program's: $(ls "$work"/package/*.deb)"
  depends_on "$deb" libc6 libstdc++6 libjpeg62-turbo libgtk-3-0 libcairo2 libglib2.0-0 fonts-ipafont-gothic
else
  libdeb=$(one_deb 'librupinako[0-9]*_*.deb')
  devdeb=$(one_deb 'librupinako-dev_*.deb')
  [ "$(ls "$work"/package/*.deb | wc -l)" -eq 3 ] || fail "more packages than three: $(ls "$work"/package/*.deb)"
  version=$(dpkg-deb -f "$deb" Version)
  libname=$(dpkg-deb -f "$libdeb" Package)
  [ "$(dpkg-deb -f "$devdeb" Package)" = librupinako-dev ] || fail "development package name"
  # The program needs the libraries' package of its own version; that one
  # needs the system's libraries (found by dpkg-shlibdeps); the development
  # package needs both and the headers our headers include.
  depends_on "$deb" libc6 libstdc++6 fonts-ipafont-gothic "$libname"
  [[ "$(dpkg-deb -f "$deb" Depends)" == *"$libname (= $version)"* ]] || fail "the program does not need its own version of $libname"
  depends_on "$libdeb" libc6 libstdc++6 libjpeg62-turbo libgtk-3-0 libcairo2 libglib2.0-0
  depends_on "$devdeb" "$libname" libjpeg-dev libgtk-3-dev libpango1.0-dev
  # Each package holds its own part: libraries by SONAME in one, the links and
  # development files in the other, no file in two of them.
  dpkg-deb -c "$libdeb" > "$work/libfiles"
  grep -qE '/librupinako-platform\.so\.[0-9.]+$' "$work/libfiles" || fail "no shared library in $libname"
  if grep -E '/include/|\.so$|\.so -> |/cmake/|pkgconfig' "$work/libfiles"; then
    fail "$libname holds development files"
  fi
  dpkg-deb --ctrl-tarfile "$libdeb" | tar -xO ./shlibs > "$work/shlibs" 2> /dev/null || fail "$libname has no shlibs file"
  grep -q "^librupinako-platform " "$work/shlibs" || fail "shlibs: $(cat "$work/shlibs")"
  for f in "$deb" "$libdeb" "$devdeb"; do dpkg-deb -c "$f" | awk '$1 !~ /^d/ {print $6}'; done | sort | uniq -d > "$work/twice"
  [ ! -s "$work/twice" ] || fail "files in two packages: $(cat "$work/twice")"
  debs+=("$libdeb" "$devdeb")
fi

for f in "${debs[@]}"; do
  dpkg -x "$f" "$work/root"
done
root=$work/root/usr
[ -x "$root/bin/rupinako" ] || fail "no program"
cmp -s "$root/share/man/man1/rupinako.1" "$source/resources/rupinako.1" || fail "manual page missing or changed"
entry=$root/share/applications/rupinako.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" > "$work/validate.txt" 2>&1 || true
if [ -s "$work/validate.txt" ]; then
  cat "$work/validate.txt" >&2
  fail "desktop-file-validate complains"
fi
grep -qx "Exec=rupinako %F" "$entry" || fail "the entry does not start the installed program with the dropped folders"
grep -qx "Icon=rupinako" "$entry" || fail "the entry names another icon"
# Each icon is a PNG of its folder's size: the signature, then IHDR's width and height.
for size in 32 128; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/rupinako.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  read -r -a head <<< "$(od -An -tu1 -w24 -N24 "$icon")"
  [ "${head[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$icon is not a PNG"
  width=$(( (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19] ))
  height=$(( (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23] ))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$icon is ${width}x${height}"
done

# The installed program on a copy of the samples.
mkdir "$work/run"
cp -r "$source/samples/photos" "$work/run/"
pictures=$(find "$work/run/photos" -type f \( -iname '*.bmp' -o -iname '*.jpg' -o -iname '*.jpeg' \) | wc -l)
[ "$pictures" -gt 0 ] || fail "no samples"
sheets=$(( (pictures + 35) / 36 ))
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$work/opened" > "$work/opener"
chmod +x "$work/opener"
status=0
env RUPINAKO_HEADLESS=1 DISPLAY= WAYLAND_DISPLAY= RUPINAKO_OPENER="$work/opener" \
  "$root/bin/rupinako" "$work/run/photos" > "$work/out" 2> "$work/err" < /dev/null || status=$?
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "the installed program ended with $status"; }
[ "$(cat "$work/out")" = "計 $sheets 枚のファイルが作成されました。保存したフォルダを開きます。" ] ||
  fail "summary: $(cat "$work/out")"
[ "$(cat "$work/opened")" = "$work/run/" ] || fail "opened: $(cat "$work/opened")"
for n in $(seq 1 "$sheets"); do
  sheet="$work/run/１：１ルピナ ～ photos_$n.jpg"
  [ "$(od -An -tx1 -N3 "$sheet" 2> /dev/null | tr -d ' ')" = ffd8ff ] || fail "sheet $n is missing or not a JPEG"
done
[ "$(find "$work/run" -maxdepth 1 -type f | wc -l)" -eq "$sheets" ] || fail "more files than sheets"

# The example, built against the unpacked root's /usr.
if [ "$example" = yes ]; then
  check_installed_headers "$root"
  cp -r "$source/examples/picture-counter" "$work/example"
  build_example_cmake "$root" "$work/example-build"
  run_example "$work/example-build/picture-counter"
fi
echo "packages ${debs[*]##*/} install and run"
