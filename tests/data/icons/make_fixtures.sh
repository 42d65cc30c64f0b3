#!/usr/bin/env bash
# Makes the icon fixtures with tools nobody here wrote: ImageMagick draws the pictures, icoutils'
# icotool packs them as ICO files, mingw-w64 builds a program and a library carrying them as icon
# resources, and wrestool extracts the raw icon images that the scan must find (the truth).
# Run from anywhere; writes into the folder of this script.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture() { # size file
  local s=$1 c=$(( $1 / 2 ))
  convert -size "${s}x${s}" xc:'#2060c0' -fill '#f0c020' -draw "circle $c,$c $c,3" \
          -fill '#c02020' -draw "rectangle 0,0 $((s / 4)),$((s / 4))" -alpha set \
          -channel A -fx 'i<2?0:1' +channel PNG32:"$2"
}
for s in 16 32 48 256; do picture "$s" "$work/p$s.png"; done

mkdir -p valid invalid truth
for b in 8 24 32; do
  for s in 32 48; do icotool -c -b "$b" -o "valid/single_${s}_${b}bit.ico" "$work/p$s.png"; done
done
# Two images in one file: 32 x 32 at 8 bits, then 48 x 48 at 32 bits.
icotool -c -o valid/two_images.ico -b 8 "$work/p32.png" -b 32 "$work/p48.png"
# Sizes and depths that are not offered.
icotool -c -b 32 -o invalid/only_16px.ico "$work/p16.png"
icotool -c -o invalid/only_256px.ico -r "$work/p256.png"
convert "$work/p32.png" -colors 16 PNG8:"$work/p32_16.png"
icotool -c -b 4 -o invalid/only_4bit.ico "$work/p32_16.png"

# A program and a library with icon resources of every offered kind and one 16-pixel image.
icotool -c -o "$work/app.ico" -b 8 "$work/p32.png" -b 24 "$work/p48.png" -b 32 "$work/p32.png" \
        -b 32 "$work/p16.png"
icotool -c -o "$work/lib.ico" -b 24 "$work/p32.png" -b 8 "$work/p48.png"
printf '1 ICON "%s"\n' "$work/app.ico" > "$work/app.rc"
printf '7 ICON "%s"\n' "$work/lib.ico" > "$work/lib.rc"
i686-w64-mingw32-windres "$work/app.rc" -O coff -o "$work/app.res"
i686-w64-mingw32-windres "$work/lib.rc" -O coff -o "$work/lib.res"
printf 'int main(void) { return 0; }\n' > "$work/main.c"
printf '__declspec(dllexport) int Answer(void) { return 42; }\n' > "$work/lib.c"
i686-w64-mingw32-gcc -Os -s -o valid/icons.exe "$work/main.c" "$work/app.res"
i686-w64-mingw32-gcc -Os -s -shared -o valid/icons.dll "$work/lib.c" "$work/lib.res"

# The truth: every RT_ICON image of the program and the library, raw, in resource order.
rm -f truth/*.bin
for f in icons.exe icons.dll; do
  wrestool -x --type=3 --raw -o "$work/" "valid/$f"
  n=0
  for img in $(ls "$work"/*"$f"_3_* 2>/dev/null | sort -t_ -k3 -n); do
    n=$((n + 1))
    cp "$img" "truth/${f/./_}_$n.bin"
  done
  rm -f "$work"/*"$f"_3_*
done
ls -l valid invalid truth
