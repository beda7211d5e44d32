#!/usr/bin/env bash
# install-deps.sh [--tests | --package]: installs the Debian packages the build
# needs, when missing; --package adds what making the Debian package needs,
# --tests adds that and what the tests need.
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libjpeg-dev libpango1.0-dev libcairo2-dev
          libgtk-3-dev fonts-ipafont-gothic)
packaging=(dpkg-dev)
case "${1:-}" in
  --tests)
    packages+=(xvfb xauth weston libxtst-dev libxfixes-dev clang groff-base desktop-file-utils "${packaging[@]}") ;;
  --package)
    packages+=("${packaging[@]}") ;;
esac
updated=""
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing the missing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  [ -n "$updated" ] || { $sudo apt-get update -qq; updated=1; }
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
}

install_missing "${packages[@]}"
# The fuzz targets link clang's own sanitizer runtime: the one of the clang
# version installed.
if [ "${1:-}" = "--tests" ]; then
  clang_major=$(clang -dumpversion | cut -d. -f1)
  install_missing "libclang-rt-$clang_major-dev"
fi
