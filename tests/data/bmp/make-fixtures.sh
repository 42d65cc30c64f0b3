#!/usr/bin/env bash
# BMP fixtures for the probe table: 1, 4, 8, 16 (5-5-5 and 5-6-5), 24 and 32 bits per pixel
# and the old 12-byte header, made by ImageMagick and netpbm.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
rm -rf valid && mkdir -p valid
$CONVERT -size 13x7 plasma:red-blue -seed 4 src.ppm 2>/dev/null || $CONVERT -size 13x7 gradient:red-blue src.ppm
ppmtopgm src.ppm | pgmtopbm -threshold | ppmtobmp -bpp=1 > valid/bpp1.bmp
pnmquant 16 src.ppm 2>/dev/null | ppmtobmp -bpp=4 > valid/bpp4.bmp
pnmquant 200 src.ppm 2>/dev/null | ppmtobmp -bpp=8 > valid/bpp8.bmp
$CONVERT src.ppm -define bmp:subtype=RGB555 valid/bpp16_555.bmp
$CONVERT src.ppm -define bmp:subtype=RGB565 valid/bpp16_565.bmp
ppmtobmp -bpp=24 src.ppm > valid/bpp24.bmp
$CONVERT src.ppm -alpha set -channel A -evaluate set 50% +channel -define bmp:format=bmp4 valid/bpp32.bmp
ppmtobmp -os2 -bpp=24 src.ppm > valid/os2_bpp24.bmp
rm -f src.ppm
