#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs the whole test suite,
# then fuzzes every reader of outside bytes for a bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVEX_SANITIZE=ON -DKOVEX_TESTS=ON -DKOVEX_BENCH=ON
cmake --build build-test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
bash scripts/fuzz.sh 240 build-test # the whole fuzz step, its build included
