#!/usr/bin/env bash
# Builds the 32-bit programs and icon files the builder tests use, from the sources beside this
# script, with ImageMagick, icoutils and mingw-w64: make-fixtures.sh OUTDIR
#   player.exe      icon group 1 (48x48 and 16x16 images), icon group 2 (32x32)
#   noresource.exe  the same program without resources
#   three.ico       three images, 32x32 first, then 16x16 and 48x48
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"
cd "$out"
png() { convert -size "$1x$1" "$2" -alpha set -channel A -evaluate set 90% +channel "PNG32:$3"; }
png 48 gradient:red-blue p48.png
png 16 gradient:green-yellow p16.png
png 32 plasma:fractal p32.png
png 32 gradient:white-black n32.png
png 16 gradient:orange-purple n16.png
png 48 gradient:cyan-magenta n48.png
icotool -c -o main.ico p48.png p16.png
icotool -c -o second.ico p32.png
icotool -c -o three.ico n32.png n16.png n48.png
cp "$src/player.rc" "$src/player.c" .
i686-w64-mingw32-windres -O coff -o player.res.o player.rc
i686-w64-mingw32-gcc -Os -s -o player.exe player.c player.res.o
i686-w64-mingw32-gcc -Os -s -o noresource.exe player.c
