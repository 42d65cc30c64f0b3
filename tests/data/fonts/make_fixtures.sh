#!/usr/bin/env bash
# Makes a small font whose family name is longer than 31 characters, with fontTools (Debian's
# python3-fonttools, run by the system's python3): DejaVu Sans cut down to printable ASCII and
# renamed. DejaVu's changes are public domain; the Bitstream Vera licence allows renamed copies.
# Run from anywhere; writes into the folder of this script.
set -euo pipefail
cd "$(dirname "$0")"
src=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 -m fontTools.subset "$src" --unicodes=U+0020-007E --layout-features='' --no-hinting --output-file="$work/subset.ttf"
/usr/bin/python3 - "$work/subset.ttf" long_family_name.ttf <<'PY'
import sys
from fontTools.ttLib import TTFont
family = "Kovex Test Family Name Longer Than 31 Chars"
font = TTFont(sys.argv[1])
names = font["name"]
for record in list(names.names):
    if record.nameID in (1, 16):
        names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID in (3, 4):
        names.setName(family + " Book", record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:
        names.setName(family.replace(" ", "") + "-Book", record.nameID, record.platformID, record.platEncID, record.langID)
font.save(sys.argv[2])
PY
ls -l long_family_name.ttf
