#!/usr/bin/env bash
# package-test.sh <build-dir> <source-dir>: the Debian package made by
# `cpack -G DEB` from this build holds the program, its desktop entry, icons
# and manual page and declares what it needs to run; unpacked into a
# temporary root with `dpkg -x`, its desktop entry is valid and the installed
# program makes the sheets of the samples, headless.
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v "$tool" > /dev/null || fail "$tool is missing (bash scripts/install-deps.sh --tests)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package, made beside the build rather than in it.
(cd "$build" && cpack -G DEB -B "$work/package") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/package/rupinako_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no rupinako_*.deb"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = rupinako ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<< "$depends")
for needed in libc6 libstdc++6 libjpeg62-turbo libgtk-3-0 libcairo2 libglib2.0-0 fonts-ipafont-gothic; do
  grep -qxF "$needed" <<< "$names" || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$work/root"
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
echo "package $(basename "$deb") installs and runs"
