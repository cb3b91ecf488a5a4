#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on Debian 12, builds the diary program and what it needs (not the tests), and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
BUILD_TARGET=turvuk "$root/tools/build.sh"
exec "$root/build/bin/turvuk"
