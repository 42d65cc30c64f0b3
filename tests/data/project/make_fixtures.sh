#!/usr/bin/env bash
# Makes the record-format fixture: 128-byte records, each a 16-bit little-endian length and the
# text in CP936 (converted by glibc iconv). Run from any folder; writes valid/chinese_records.dat.
set -euo pipefail
cd "$(dirname "$0")"

declare -A text=(
  [4]="10100011000000001111"
  [5]="8"
  [6]="255" [7]="65280" [8]="16711680"
  [9]="/图片/背景.jpg"
  [11]="2" [12]="1" [21]="0"
  [30]="3"
  [32]="我的屏保" [33]="张三" [34]="zhang@example.com" [35]="http://example.com" [36]="版权所有"
  [44]=" "
  [48]="密码"
  [51]="/音乐/歌曲.mp3"
  [52]="/图片/一.jpg" [53]="/图片/二.jpg"
  [54]="10" [55]="20" [56]="30" [57]="40"
  [58]="第一张" [59]="第二张"
  [60]="5" [61]="6" [62]="7" [63]="8"
)

record() {
  local t="$1" len
  len=$(printf '%s' "$t" | iconv -f UTF-8 -t CP936 | wc -c)
  printf "\\x$(printf %02x $((len & 255)))\\x$(printf %02x $((len >> 8)))"
  printf '%s' "$t" | iconv -f UTF-8 -t CP936
  head -c $((126 - len)) /dev/zero
}

out=valid/chinese_records.dat
mkdir -p valid
: > "$out"
for n in $(seq 1 63); do
  record "${text[$n]:-}" >> "$out"
done
