#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on Debian 12, checks that every C++ file is as clang-format writes it, builds the diary and
# runs every test: once as shipped, once under AddressSanitizer and UndefinedBehaviorSanitizer. Among the tests, the
# Debian package is made from the built folder (no second compile), checked with lintian, desktop-file-validate and
# appstreamcli, and its program started from the unpacked package (tests/install).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"

# The tracked sources, or in a copy without git every source outside the build folders.
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror

"$root/tools/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

"$root/tools/build.sh" "$root/build-sanitize" -DDIARY_SANITIZE=ON
# Qt keeps some allocations until exit on purpose; leaks are not what this pass looks for. The sync simulation's
# hundreds of runs are the shipped pass's; here a few of them look for memory faults.
(cd "$root/build-sanitize" &&
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 DIARY_SYNC_RUNS=15 ctest --output-on-failure -j"$(nproc)")
