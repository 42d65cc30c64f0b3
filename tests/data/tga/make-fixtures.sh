#!/usr/bin/env bash
# Makes the TGA fixtures and their references. Inputs come from netpbm (pamtotga), ImageMagick
# and Pillow, a few layouts those cannot write from the small writer below; every reference
# (.ppm colour, .alpha.pgm alpha) is decoded by netpbm's tgatoppm, or by Pillow where tgatoppm
# has no reading of the layout. Run from anywhere: bash tests/data/tga/make-fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
PY=${PY:-/usr/bin/python3}
rm -rf valid invalid && mkdir -p valid invalid
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A 7 x 5 source of 35 colours (odd width, so rows need padding) and an alpha ramp over it.
$PY - "$tmp" <<'PYEOF'
import sys
d = sys.argv[1]
w, h = 7, 5
px = bytes(v for y in range(h) for x in range(w) for v in ((x * 40) % 256, (y * 60) % 256, (x * 17 + y * 29) % 256))
open(f"{d}/src.ppm", "wb").write(b"P6 7 5 255\n" + px)
alpha = bytes((0, 255, 128, 64, 1, 254, 200)[x] for y in range(h) for x in range(w))
open(f"{d}/alpha.pgm", "wb").write(b"P5 7 5 255\n" + alpha)
PYEOF
ppmtopgm "$tmp/src.ppm" > "$tmp/grey.pgm"
pamstack -tupletype=RGB_ALPHA "$tmp/src.ppm" "$tmp/alpha.pgm" > "$tmp/rgba.pam"

pamtotga -rgb -norle "$tmp/src.ppm" > valid/pam_rgb_raw.tga
pamtotga -rgb "$tmp/src.ppm" > valid/pam_rgb_rle.tga
pamtotga -cmap -norle "$tmp/src.ppm" > valid/pam_cmap_raw.tga
pamtotga -cmap "$tmp/src.ppm" > valid/pam_cmap_rle.tga
pamtotga -cmap16 -norle "$tmp/src.ppm" > valid/pam_cmap16_raw.tga
pamtotga -mono -norle "$tmp/grey.pgm" > valid/pam_mono_raw.tga
pamtotga -mono "$tmp/grey.pgm" > valid/pam_mono_rle.tga
pamtotga -norle "$tmp/rgba.pam" > valid/pam_rgba_raw.tga
pamtotga "$tmp/rgba.pam" > valid/pam_rgba_rle.tga

$CONVERT "$tmp/src.ppm" -compress None valid/im_rgb_raw.tga
$CONVERT "$tmp/src.ppm" -compress RLE valid/im_rgb_rle.tga
$CONVERT "$tmp/src.ppm" -type Palette -compress None valid/im_palette_raw.tga
$CONVERT "$tmp/grey.pgm" -type Grayscale -compress RLE valid/im_grey_rle.tga
$CONVERT "$tmp/rgba.pam" -compress None valid/im_rgba_raw.tga

$PY - "$tmp" <<'PYEOF'
import sys
from PIL import Image
d = sys.argv[1]
rgb = Image.open(f"{d}/src.ppm").convert("RGB")
rgba = rgb.copy()
rgba.putalpha(Image.open(f"{d}/alpha.pgm").convert("L"))
rgb.save("valid/pil_rgb_topdown.tga", orientation=1)
rgba.save("valid/pil_rgba_rle.tga", compression="tga_rle")
rgb.quantize(35).save("valid/pil_palette_rle.tga", compression="tga_rle")
la = Image.merge("LA", (rgb.convert("L"), rgba.getchannel("A")))
la.save("valid/pil_grey_alpha.tga")
PYEOF

# Layouts the tools above do not write: 5-5-5 words (depth 16 and 15, raw and RLE), a colour map
# of 15-bit entries, an 8-byte image ID, a map starting at index 10, a map of 300 entries.
$PY - "$tmp" <<'PYEOF'
import struct, sys
d = sys.argv[1]
raw = open(f"{d}/src.ppm", "rb").read()
px = raw[raw.index(b"255\n") + 4:]
w, h = 7, 5
def rows_bottom_up():
    for y in reversed(range(h)):
        yield [px[(y * w + x) * 3:(y * w + x) * 3 + 3] for x in range(w)]
def header(idlen, cmtype, itype, first, cmlen, cmbits, depth, desc=0):
    return struct.pack("<BBBHHBHHHHBB", idlen, cmtype, itype, first, cmlen, cmbits, 0, 0, w, h, depth, desc)
def w555(rgb):
    r, g, b = (c >> 3 for c in rgb)
    return struct.pack("<H", (r << 10) | (g << 5) | b | 0x8000)
body = b"".join(w555(p) for row in rows_bottom_up() for p in row)
open("valid/c16_raw.tga", "wb").write(header(0, 0, 2, 0, 0, 0, 16) + body)
open("valid/c15_raw.tga", "wb").write(header(0, 0, 2, 0, 0, 0, 15) + body)
rle = b""
for row in rows_bottom_up():
    rle += bytes([0x80 + 2]) + w555(row[0])          # a run of three of the first pixel
    rle += bytes([3]) + b"".join(w555(p) for p in row[3:7])
open("valid/c16_rle.tga", "wb").write(header(0, 0, 10, 0, 0, 0, 16) + rle)
colours = sorted({p for row in rows_bottom_up() for p in row})
index = {c: i for i, c in enumerate(colours)}
cmap15 = b"".join(w555(c) for c in colours)
idx = bytes(index[p] for row in rows_bottom_up() for p in row)
open("valid/cmap15_raw.tga", "wb").write(header(0, 1, 1, 0, len(colours), 15, 8) + cmap15 + idx)
cmap24 = b"".join(bytes((c[2], c[1], c[0])) for c in colours)
open("valid/idfield_cmap24.tga", "wb").write(header(8, 1, 1, 0, len(colours), 24, 8) + b"IDFIELD!" + cmap24 + idx)
idx10 = bytes(index[p] + 10 for row in rows_bottom_up() for p in row)
open("valid/cmap_first10.tga", "wb").write(header(0, 1, 1, 10, len(colours), 24, 8) + cmap24 + idx10)
cmap300 = cmap24 + bytes(3 * (300 - len(colours)))
open("valid/cmap300.tga", "wb").write(header(0, 1, 1, 0, 300, 24, 8) + cmap300 + idx)

# Must-fail files, named after their defect.
bgr = b"".join(bytes((p[2], p[1], p[0])) for row in rows_bottom_up() for p in row)
open("invalid/truncated_pixels.tga", "wb").write(header(0, 0, 2, 0, 0, 0, 24) + bgr[:-1])
open("invalid/rle_cut_packet.tga", "wb").write(header(0, 0, 10, 0, 0, 0, 24) + bytes([0x7F]) + bgr[:30])
open("invalid/rle_run_without_pixel.tga", "wb").write(header(0, 0, 10, 0, 0, 0, 24) + bytes([0x80 + 20]) + bgr[:3] + bytes([0xFF]) + bgr[:2])
big = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 65535, 65535, 24, 0)
open("invalid/size_over_limit.tga", "wb").write(big + (bytes([0xFF]) + bgr[:3]) * 64)
open("invalid/zero_width.tga", "wb").write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 0, 5, 24, 0) + bgr)
open("invalid/colormap_past_end.tga", "wb").write(header(0, 1, 1, 0, 4000, 24, 8) + cmap24 + idx)
open("invalid/cmapped_depth16.tga", "wb").write(header(0, 1, 1, 0, len(colours), 24, 16) + cmap24 + idx + idx)
open("invalid/id_past_end.tga", "wb").write(header(255, 0, 2, 0, 0, 0, 24) + bgr[:20])
PYEOF

# References.
for f in valid/*.tga; do
  base=${f%.tga}
  case $f in
    valid/pil_grey_alpha.tga)
      $PY - "$f" "$base" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("LA")
im.getchannel("L").convert("RGB").save(sys.argv[2] + ".ppm")
im.getchannel("A").save(sys.argv[2] + ".alpha.pgm")
PYEOF
      ;;
    *rgba*) tgatoppm --alphaout="$base.alpha.pgm" "$f" > "$base.ppm" ;;
    *) tgatoppm "$f" > "$base.ppm" ;;
  esac
done
