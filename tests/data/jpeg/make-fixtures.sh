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
# Larger pictures for the scaled decoding, odd sizes so that the decoder's M/8 sizes round up.
$CONVERT -size 203x151 gradient:orange-teal -swirl 300 -quality 80 -sampling-factor 2x2 valid/scale_rgb.jpg
$CONVERT -size 203x151 gradient:orange-teal -swirl 300 -sampling-factor 1x1 valid/scale_rgb444.jpg
$CONVERT -size 203x151 gradient:orange-teal -swirl 300 -colorspace Gray valid/scale_grey.jpg
$CONVERT -size 203x151 gradient:orange-teal -swirl 300 -colorspace CMYK valid/scale_cmyk.jpg
$CONVERT -size 203x151 gradient:orange-teal -swirl 300 ppm:- | cjpeg -progressive > valid/scale_progressive.jpg
