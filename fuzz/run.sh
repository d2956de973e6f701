#!/usr/bin/env bash
# Fuzzes every target (one per folder of fuzz/corpus/) for the given number
# of seconds each (default 60) with libFuzzer, the project's libraries built
# with coverage feedback. New inputs go to fuzz/corpus-work/<target>/; copy
# the interesting ones into fuzz/corpus/<target>/ to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source scripts/setup.sh
QUENDREL_PACKAGES+=(clang libclang-rt-14-dev)
quendrel_install_packages
build=build-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDREL_SANITIZE=ON \
    -DQUENDREL_BUILD_FUZZ=ON -DQUENDREL_BUILD_TESTS=OFF -DQUENDREL_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j"$(quendrel_jobs)" --target quendrel_fuzzers
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  mkdir -p "fuzz/corpus-work/$target"
  echo "== $target"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
      "fuzz/corpus-work/$target" "$corpus"
done
