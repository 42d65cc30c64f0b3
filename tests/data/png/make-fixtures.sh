#!/usr/bin/env bash
# PNG fixtures for the probe table: grey 1/8/16 bits, palette, RGB, RGBA, 48-bit, a transparent
# colour, and a PNG named .jpg. Made by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
rm -rf valid && mkdir -p valid
src="-size 21x9 gradient:yellow-navy"
$CONVERT $src -colorspace Gray -threshold 50% -type Bilevel -depth 1 PNG:valid/grey1.png
$CONVERT $src -colorspace Gray -depth 8 PNG8:valid/grey8_palette.png
$CONVERT $src -colorspace Gray -type Grayscale -depth 8 -define png:color-type=0 valid/grey8.png
$CONVERT $src -colorspace Gray -type Grayscale -depth 16 -define png:color-type=0 valid/grey16.png
$CONVERT $src -colors 16 -define png:bit-depth=4 -define png:color-type=3 valid/palette4.png
$CONVERT $src -colors 200 PNG8:valid/palette8.png
$CONVERT $src PNG24:valid/rgb24.png
$CONVERT $src -alpha set -channel A -evaluate set 60% +channel PNG32:valid/rgba32.png
$CONVERT $src -depth 16 PNG48:valid/rgb48.png
$CONVERT $src -transparent yellow -define png:color-type=2 -define png:format=png24 valid/rgb_trns.png
cp valid/rgb24.png valid/png_named.jpg
