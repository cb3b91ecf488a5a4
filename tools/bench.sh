#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release in build-bench/ and runs them: each of our operations next to the raw library
# work on the same data, then one line per pair with "ratio ours/limit = X (goal <= Y)", the login's time and
# Argon2id cost, the time from Enter on the login to the main screen's first paint, the time from the calendar's command
# to its first paint, the time of a whole password change of 10 000 entries, the CPU time of a sync pass that finds nothing
# new in a folder of ten installations, and the peak memory of the largest list rebuild. save_extra_vs_full shows what synchronous EXTRA costs a raw SQLite save over FULL.
# Each benchmark runs 5 times, interleaved at random with the others so that a burst of load elsewhere on the
# machine does not fall on one side of a pair only; the ratios compare medians. Further arguments go to Google
# Benchmark and override these, e.g. --benchmark_filter=seal (or =spelling) or --benchmark_repetitions=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
export CCACHE_BASEDIR=$root
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DDIARY_BENCH=ON >/dev/null
cmake --build "$root/build-bench" -j"$(nproc)" --target diary_bench
"$root/build-bench/bench/diary_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
