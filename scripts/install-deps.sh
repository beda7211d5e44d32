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
    packages+=(xvfb xauth clang libclang-rt-14-dev x11-apps imagemagick groff-base desktop-file-utils
               "${packaging[@]}") ;;
  --package)
    packages+=("${packaging[@]}") ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing the missing Debian packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi
