#!/usr/bin/env bash
# GIF fixtures for the probe table: a still and an animated GIF with transparency, made by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
rm -rf valid && mkdir -p valid
$CONVERT -size 19x8 gradient:red-green -colors 4 valid/still.gif
$CONVERT -size 19x8 xc:red xc:none xc:blue -set delay 10 -loop 0 valid/animated.gif
