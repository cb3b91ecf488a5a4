#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh DEB: lintian finds no error and no warning in the package, and its menu entry and AppStream data
# pass their validators (offline).
set -eu
deb=$1
lintian --allow-root --fail-on error,warning "$deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/turvuk.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
