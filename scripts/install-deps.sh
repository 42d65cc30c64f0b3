#!/usr/bin/env bash
# Installs every Debian 12 package the editor, its tests and its benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev zlib1g-dev libdeflate-dev libjpeg62-turbo-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
if [ "${1:-}" = "--tests" ]; then
  # Independent tools that make the reference files the tests compare against.
  packages+=(imagemagick netpbm icoutils lame ffmpeg sox python3-mutagen python3-mido python3-pil mingw-w64
             libjpeg-turbo-progs xvfb xauth fonts-dejavu-core python3-fonttools
             clang libclang-rt-14-dev) # the fuzz targets: clang 14 and its libFuzzer runtime
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
