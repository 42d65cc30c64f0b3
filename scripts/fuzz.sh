#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs every one for a bounded time,
# seeded from the tests' fixtures (the committed ones and those the test build made), as many
# targets at once as there are processors (FUZZ_JOBS to choose). Fails when any target finds a
# crash, a sanitizer report, a broken check, a hang or a memory blow-up; the input is kept under
# build-fuzz/findings.
# Usage: fuzz.sh [SECONDS_FOR_THE_WHOLE_STEP] [TEST_BUILD_DIR]
# The seconds hold the build too, which takes longest on few processors: what it leaves is shared
# out over the rounds of parallel runs, at most 60 s a target. When that is under 5 s a target,
# every target only runs its seeds once, so the step stays within its time whatever the machine.
set -euo pipefail
start=$SECONDS
cd "$(dirname "$0")/.."
budget=${1:-240}
tests=${2:-build-test}
root=$PWD
out=$root/build-fuzz
jobs=${FUZZ_JOBS:-$(nproc)}
# Left at the end for the last inputs, the sanitizers' exit checks and the report.
reserve=20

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
  [bmp24]="$d/bmp/valid/*"
  [pcx]="$d/pcx/valid/*.pcx $d/pcx/invalid/*"
  [mp3]="$work/made/mp3/* $fx/*.mp3"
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
left=$(( budget - (SECONDS - start) - reserve ))
secs=$(( left / rounds ))
[ "$secs" -le 60 ] || secs=60
if [ "$secs" -ge 5 ]; then
  limit=-max_total_time=$secs
  echo "fuzzing $targets targets for $secs s each, $jobs at a time ($((SECONDS - start)) s went to the build)"
else
  limit=-runs=0
  secs=0
  echo "the build took $((SECONDS - start)) s of $budget: every target only runs its seeds" >&2
fi

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# The targets write each input to a file: a memory file system keeps that cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# A target that does not stop in time is a finding too (a hang outside any one input).
run_one() {
  local t=$1
  timeout -k 5 $((secs + reserve)) "$out/fuzz/fuzz_$t" "$limit" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t-" "$work/corpus/$t" > "$work/$t.log" 2>&1
}
export -f run_one
export out work secs limit reserve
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
  for t in $(printf '%s\n' "${!seeds[@]}" | sort); do
    grep -q "^Done [0-9]* runs" "$work/$t.log" || { echo "=== fuzz_$t did not finish:" >&2; tail -20 "$work/$t.log" >&2; }
  done
  echo "fuzzing found faults (inputs in $out/findings; once mended, keep each as" \
       "tests/data/fuzz/<target>/<defect>)" >&2
  exit 1
fi
echo "fuzzing took $((SECONDS - start)) s"
