#!/usr/bin/env bash
# shinegallery-screenshot.sh [BUILD_DIR] [OUT.png]: takes the README's
# screenshot of the shine button gallery. Starts build/tools/shinegallery on a
# fresh virtual X server (scripts/with-xvfb.sh), waits for its window, rests
# the pointer on the "Flat" button (BUILD_DIR/tests/window-probe) until its
# hint shows, grabs the window's area of the screen, tooltip included, with
# ImageMagick's import and closes the gallery again.
# Defaults: BUILD_DIR build, OUT docs/shinegallery.png. Needs xvfb, xauth,
# x11-utils (xwininfo), imagemagick and the test probes built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-docs/shinegallery.png}
title='Shine button gallery'
if [ -z "${RUPINAKO_IN_XVFB:-}" ]; then
  RUPINAKO_IN_XVFB=1 exec "$here/with-xvfb.sh" "$0" "$build" "$out"
fi
for tool in xwininfo import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
"$build/tools/shinegallery/shinegallery" &
gallery=$!
trap 'kill "$gallery" 2>/dev/null || true; wait "$gallery" 2>/dev/null || true' EXIT
found=""
for _ in $(seq 1 100); do
  if xwininfo -name "$title" >/dev/null 2>&1; then
    found=1
    break
  fi
  kill -0 "$gallery" 2>/dev/null || { echo "$0: the gallery ended before its window showed" >&2; exit 1; }
  sleep 0.1
done
[ -n "$found" ] || { echo "$0: no window named \"$title\" appeared" >&2; exit 1; }
sleep 0.5   # let the first paint reach the window
probe="$build/tests/window-probe"
[ -x "$probe" ] || { echo "$0: $probe is not built" >&2; exit 1; }
"$probe" --move "$title" 60 60
sleep 1.5   # the hint shows once the pointer has rested
# The screen over the window's client area: the tooltip lies above the window.
info=$(xwininfo -name "$title")
x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
w=$(awk '/Width:/ {print $NF}' <<<"$info")
h=$(awk '/Height:/ {print $NF}' <<<"$info")
mkdir -p "$(dirname "$out")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
echo "$out"
