#!/usr/bin/env bash
# JPEG fixtures for the probe table: colour, grey, CMYK and progressive, made by ImageMagick and
# libjpeg's cjpeg.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
rm -rf valid && mkdir -p valid
$CONVERT -size 17x11 gradient:orange-teal valid/rgb.jpg
$CONVERT -size 17x11 gradient:orange-teal -colorspace Gray valid/grey.jpg
$CONVERT -size 17x11 gradient:orange-teal -colorspace CMYK valid/cmyk.jpg
$CONVERT -size 17x11 gradient:orange-teal ppm:- | cjpeg -progressive > valid/progressive.jpg
