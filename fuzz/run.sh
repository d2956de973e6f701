#!/usr/bin/env bash
# Fuzzes each loader for the given number of seconds (default 60) with
# libFuzzer. New inputs go to fuzz/corpus-work/; copy the interesting ones
# into fuzz/corpus/ to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source scripts/setup.sh
QUENDREL_PACKAGES+=(clang)
quendrel_install_packages
build=build-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDREL_SANITIZE=ON \
    -DQUENDREL_BUILD_FUZZ=ON -DQUENDREL_BUILD_TESTS=OFF -DQUENDREL_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target parameterfile_fuzz matrixfile_fuzz
for target in parameterfile matrixfile; do
  mkdir -p "fuzz/corpus-work/$target"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 \
      "fuzz/corpus-work/$target" "fuzz/corpus/$target"
done
