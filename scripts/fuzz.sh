#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs every one for a bounded time,
# seeded from the tests' fixtures (the committed ones and those the test build made), as many
# targets at once as there are processors. Fails when any target finds a crash, a sanitizer
# report, a broken check, a hang or a memory blow-up; the input is kept under build-fuzz/findings.
# Usage: fuzz.sh [SECONDS_OF_FUZZING_IN_ALL] [TEST_BUILD_DIR]
# The seconds are shared out over the rounds of parallel runs: each target gets at least 10 and
# at most 60.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-120}
tests=${2:-build-test}
root=$PWD
out=$root/build-fuzz
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKOVEX_FUZZ=ON -DKOVEX_TESTS=OFF -DKOVEX_BENCH=OFF ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$out" -j "$jobs" --target fuzz_all

work=$out/run
rm -rf "$work" "$out/findings"
mkdir -p "$work" "$out/findings"
"$out/fuzz/fuzz_make_seeds" "$work/made"

fx=$tests/tests/audio/fixtures
pe=$tests/tests/builder/pe
d=tests/data
declare -A seeds=(
  [property_set]="$work/made/property_set/* $tests/bin/gmi.src $tests/bin/1.frame"
  [packages]="$work/made/packages/* $tests/bin/gmi.src $tests/bin/*.frame"
  [project_file]="$work/made/project_file/* $d/project/valid/*"
  [legacy_records]="$d/project/valid/* $work/made/project_file/project.kvx"
  [image_probe]="$d/bmp/valid/* $d/gif/valid/* $d/jpeg/valid/* $d/png/valid/* $d/tiff/valid/* $d/tga/valid/*.tga $d/pcx/valid/*.pcx"
  [tga]="$d/tga/valid/*.tga $d/tga/invalid/*"
  [pcx]="$d/pcx/valid/*.pcx $d/pcx/invalid/*"
  [mp3]="$fx/*.mp3"
  [wav]="$fx/*.wav"
  [midi]="$fx/*.mid $fx/*.rmi"
  [icon_scan]="$d/icons/valid/* $d/icons/invalid/* $pe/*.ico"
  [icon_patch]="$d/icons/valid/*.exe $d/icons/valid/*.dll $pe/*.exe"
  [lyric_paths]="$work/made/lyric_paths/*"
)

for t in "${!seeds[@]}"; do
  [ -x "$out/fuzz/fuzz_$t" ] || { echo "no fuzz target for $t" >&2; exit 1; }
  corpus=$work/corpus/$t
  mkdir -p "$corpus"
  n=0
  # shellcheck disable=SC2086 # the globs are meant to expand
  for f in ${seeds[$t]} $d/fuzz/$t/*; do
    [ -f "$f" ] || continue
    head -c 65536 "$f" > "$corpus/seed$n"
    n=$((n + 1))
  done
  [ "$n" -gt 0 ] || { echo "no seeds for $t (run the tests first)" >&2; exit 1; }
done
for t in "$out"/fuzz/fuzz_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  name=${t##*/fuzz_}
  [ "$name" = make_seeds ] || [ -n "${seeds[$name]:-}" ] || { echo "fuzz_$name has no seeds here" >&2; exit 1; }
done

targets=${#seeds[@]}
rounds=$(( (targets + jobs - 1) / jobs ))
secs=$(( budget / rounds ))
[ "$secs" -ge 10 ] || secs=10
[ "$secs" -le 60 ] || secs=60
echo "fuzzing $targets targets for $secs s each, $jobs at a time"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# The targets write each input to a file: a memory file system keeps that cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
run_one() {
  local t=$1
  "$out/fuzz/fuzz_$t" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$work/corpus/$t" > "$work/$t.log" 2>&1
}
export -f run_one
export out work secs
status=0
printf '%s\n' "${!seeds[@]}" | sort | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=$?

for t in $(printf '%s\n' "${!seeds[@]}" | sort); do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  echo "fuzz_$t: ${runs:-?} runs"
done
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$out/findings")" ]; then
  for f in "$out"/findings/*; do
    [ -e "$f" ] || continue
    t=${f##*/}; t=${t%%-*}
    echo "=== finding $f" >&2
    grep -m1 -A30 -E "ERROR|runtime error|broken promise|deadly signal|timeout|out-of-memory" "$work/${t}.log" >&2 || true
  done
  echo "fuzzing found faults (inputs in $out/findings)" >&2
  exit 1
fi
