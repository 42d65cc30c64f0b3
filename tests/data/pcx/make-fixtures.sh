#!/usr/bin/env bash
# Makes the PCX fixtures and their references. Inputs come from netpbm (ppmtopcx in its planar
# default, -packed, -8bit and -24bit, also on a PBM), ImageMagick and Pillow; a few layouts from the
# small writer below. Every reference (.ppm) is decoded by netpbm's pcxtoppm.
# Run from anywhere: bash tests/data/pcx/make-fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
PY=${PY:-/usr/bin/python3}
rm -rf valid invalid && mkdir -p valid invalid
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Sources of 11 x 5 pixels (wider than one byte of 1-bit pixels) with 2, 4, 8, 16 and 55 colours.
$PY - "$tmp" <<'PYEOF'
import sys
d = sys.argv[1]
w, h = 11, 5
def write(name, colours):
    px = bytearray()
    for y in range(h):
        for x in range(w):
            px += bytes(colours[(x * 3 + y * 5) % len(colours)])
    open(f"{d}/{name}.ppm", "wb").write(b"P6 11 5 255\n" + bytes(px))
pal16 = [((i * 37) % 256, (i * 91) % 256, (i * 53 + 17) % 256) for i in range(16)]
write("c2", [(0, 0, 0), (255, 255, 255)])
write("c2colour", [(200, 30, 40), (10, 120, 250)])
write("c4", pal16[:4])
write("c8", pal16[:8])
write("c16", pal16)
px = bytes(v for y in range(h) for x in range(w) for v in ((x * 23) % 256, (y * 50) % 256, (x * 7 + y * 40) % 256))
open(f"{d}/true.ppm", "wb").write(b"P6 11 5 255\n" + px)
PYEOF
ppmtopgm "$tmp/true.ppm" | pgmtopbm -threshold > "$tmp/bits.pbm"

ppmtopcx "$tmp/c2colour.ppm" > valid/ppm_1x1.pcx
ppmtopcx "$tmp/c4.ppm" > valid/ppm_1x2.pcx
ppmtopcx "$tmp/c8.ppm" > valid/ppm_1x3.pcx
ppmtopcx "$tmp/c16.ppm" > valid/ppm_1x4.pcx
ppmtopcx -packed "$tmp/c16.ppm" > valid/ppm_packed_4x1.pcx
ppmtopcx -packed "$tmp/c2colour.ppm" > valid/ppm_packed_1x1.pcx
ppmtopcx -8bit "$tmp/c16.ppm" > valid/ppm_8bit.pcx
ppmtopcx -24bit "$tmp/true.ppm" > valid/ppm_24bit.pcx
ppmtopcx "$tmp/true.ppm" > valid/ppm_default_many.pcx
ppmtopcx "$tmp/bits.pbm" > valid/pbm_1x1.pcx # (no pbmtopcx in this netpbm)
ppmtopcx -packed "$tmp/c4.ppm" > invalid/packed_2bit.pcx # 2 bits per pixel: not a PCX the editor takes

$CONVERT "$tmp/true.ppm" valid/im_truecolor.pcx
$CONVERT "$tmp/true.ppm" -type Palette valid/im_palette.pcx
$CONVERT "$tmp/bits.pbm" -type Bilevel valid/im_bilevel.pcx

$PY - "$tmp" <<'PYEOF'
import sys
from PIL import Image
d = sys.argv[1]
Image.open(f"{d}/true.ppm").convert("RGB").save("valid/pil_rgb.pcx")
Image.open(f"{d}/true.ppm").convert("L").save("valid/pil_grey.pcx")
Image.open(f"{d}/c16.ppm").convert("RGB").quantize(16).save("valid/pil_palette.pcx")
Image.open(f"{d}/bits.pbm").convert("1").save("valid/pil_1bit.pcx")
PYEOF

# An 8-bit file without the trailing palette (a grey ramp), raw (unencoded) scanlines, and
# must-fail files named after their defect.
$PY - <<'PYEOF'
import struct
def header(bits, planes, bpl, w, h, enc=1, xmin=0, ymin=0, pal=b""):
    hd = struct.pack("<BBBBhhhhHH", 10, 5, enc, bits, xmin, ymin, xmin + w - 1, ymin + h - 1, 72, 72)
    hd += pal.ljust(48, b"\0") + b"\0" + bytes([planes]) + struct.pack("<HH", bpl, 1)
    return hd.ljust(128, b"\0")
w, h = 6, 3
idx = bytes((x * 40 + y * 9) % 192 for y in range(h) for x in range(w))
open("valid/noPalette_8bit_raw.pcx", "wb").write(header(8, 1, 6, w, h, enc=0) + idx)
rle = b"".join(bytes([0xC1, v]) if v >= 0xC0 else bytes([v]) for v in idx)
open("valid/noPalette_8bit_rle.pcx", "wb").write(header(8, 1, 6, w, h, xmin=3, ymin=7) + rle)
open("invalid/short_lines.pcx", "wb").write(header(8, 1, 4, w, h, enc=0) + idx)
open("invalid/rle_truncated.pcx", "wb").write(header(8, 1, 6, w, h) + rle[:-3])
open("invalid/rle_run_without_value.pcx", "wb").write(header(8, 1, 6, w, h) + rle[:-1] + b"\xC5")
open("invalid/raw_truncated.pcx", "wb").write(header(8, 1, 6, w, h, enc=0) + idx[:-1])
open("invalid/wrapped_size.pcx", "wb").write(header(8, 1, 6, 1, 1, xmin=-32768)[:8] + struct.pack("<hh", 32767, 2) + header(8, 1, 6, w, h)[12:] + idx)
open("invalid/two_planes_8bit.pcx", "wb").write(header(8, 2, 6, w, h, enc=0) + idx + idx)
open("invalid/header_only.pcx", "wb").write(header(8, 3, 6, w, h))
PYEOF

for f in valid/*.pcx; do
  case $f in
    valid/noPalette_*) ;; # expected values computed in the test (grey of the index)
    *) pcxtoppm "$f" > "${f%.pcx}.ppm" ;;
  esac
done
