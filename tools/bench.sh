#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release in build-bench/ and runs them; each pair prints "ratio ours/limit = X (goal <= Y)".
# Arguments go to Google Benchmark, e.g. --benchmark_filter=seal or --benchmark_repetitions=3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
export CCACHE_BASEDIR=$root
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DDIARY_BENCH=ON >/dev/null
cmake --build "$root/build-bench" -j"$(nproc)" --target diary_bench
"$root/build-bench/bench/diary_bench" "$@"
