#!/usr/bin/env bash
# TIFF fixtures for the probe table: RGB, grey, bilevel, palette, RGBA, 16-bit, CMYK and a
# three-page file whose first page decides, made by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
rm -rf valid && mkdir -p valid
src="-size 23x6 gradient:pink-darkgreen -depth 8"
$CONVERT $src -compress LZW valid/rgb.tif
$CONVERT $src -colorspace Gray -compress None valid/grey.tif
$CONVERT $src -colorspace Gray -threshold 50% -type Bilevel -compress Group4 valid/bilevel.tif
$CONVERT $src -colors 16 -type Palette valid/palette.tif
$CONVERT $src -alpha set -channel A -evaluate set 40% +channel valid/rgba.tif
$CONVERT -size 23x6 gradient:pink-darkgreen -depth 16 valid/rgb16.tif
$CONVERT $src -colorspace CMYK valid/cmyk.tif
$CONVERT $src \( -size 40x30 xc:red -depth 8 \) \( -size 5x5 xc:blue -depth 8 \) -compress LZW valid/multipage.tif
