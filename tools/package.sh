#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on Debian 12, builds the program and the package's files in build/ (or the folder given first),
# not the tests, and makes the Debian package there with cpack; prints the path of the .deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/tools/setup-debian.sh" >&2
BUILD_TARGET=package_files "$root/tools/build.sh" "$build" >&2
(cd "$build" && cpack -G DEB >&2)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
ls "$build/package/turvuk_${version}_"*.deb
