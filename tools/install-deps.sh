#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing the game need.
# Usage: tools/install-deps.sh play|test
# As root the missing packages are installed with apt-get; otherwise the exact
# command to run is printed and the script stops with an error.
set -euo pipefail

build_pkgs=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  abcmidi fluidsynth fluid-soundfont-gm vorbis-tools sox ffmpeg
  python3 python3-pil
)
test_pkgs=(
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  mono-mcs mono-runtime
  xvfb xauth
  libxml2-utils default-jdk-headless
)

pkgs=("${build_pkgs[@]}")
if [ "${1:-play}" = test ]; then pkgs+=("${test_pkgs[@]}"); fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing. Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
