#!/usr/bin/env bash
# with-weston.sh [--headless] CMD...: runs CMD as a client of a fresh Wayland
# compositor (weston), then stops the compositor. CMD's exit status is the
# script's.
#
# By default weston runs with its X11 back end: its output is a 1024x768
# window at the top left of the X display in DISPLAY (run this inside
# scripts/with-xvfb.sh), and the X server's pointer and keyboard are its
# seat, so moving the X pointer over that window moves the Wayland pointer.
# DISPLAY stays set for CMD, so that a test can drive that pointer.
# With --headless weston has no output window and no input seat at all, and
# DISPLAY is unset for CMD.
#
# CMD finds the compositor through WAYLAND_DISPLAY and XDG_RUNTIME_DIR (a
# private temporary folder, mode 0700), and GDK_BACKEND=wayland keeps GTK
# programs off the X server.
set -euo pipefail
headless=""
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--headless] CMD [ARGS...]" >&2
  exit 2
fi
command -v weston >/dev/null || { echo "$0: weston is not installed (Debian package weston)" >&2; exit 1; }
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ]; then
  echo "$0: DISPLAY is not set: run it inside scripts/with-xvfb.sh, or use --headless" >&2
  exit 1
fi

. "$(dirname "${BASH_SOURCE[0]}")/server-lifetime.sh"
server_folder rupinako-weston
runtime=$work
chmod 700 "$runtime"

socket="wayland-rupinako"
args=(--socket="$socket" --idle-time=0 --log="$runtime/weston.log")
if [ -n "$headless" ]; then
  args+=(--backend=headless-backend.so)
else
  args+=(--backend=x11-backend.so --use-pixman --width=1024 --height=768)
fi
# weston runs as root too (the CI does); its own clients (panel, on-screen
# keyboard) talk to it through the same private folder.
XDG_RUNTIME_DIR="$runtime" weston "${args[@]}" >/dev/null 2>&1 &
server=$!

# The compositor is ready once its socket is there and it has logged that
# it started its shell.
started() {
  [ -S "$runtime/$socket" ] && grep -q "launching '.*weston-desktop-shell'" "$runtime/weston.log" 2>/dev/null
}
server_wait started || server_failed weston "$runtime/weston.log"

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
export GDK_BACKEND=wayland
[ -z "$headless" ] || unset DISPLAY

server_run "$@"
