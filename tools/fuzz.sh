#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the vault's libFuzzer target with clang and feeds it arbitrary bytes for a minute (or $1 seconds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/tools/setup-debian.sh"
export CCACHE_BASEDIR=$root
cmake -S "$root" -B "$root/build-fuzz" -DDIARY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)" --target fuzz_vault
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$root/build-fuzz/bin/fuzz_vault" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus"
