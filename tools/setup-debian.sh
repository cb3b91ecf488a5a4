#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the diary needs to build, run and test. Skips what is there.
set -euo pipefail
packages=(build-essential cmake ccache pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
          libqt6sql6-sqlite libqt6svg6-dev qt6-svg-dev qt6-charts-dev libsodium-dev libsqlite3-dev libicu-dev
          libbenchmark-dev libhunspell-dev hunspell-tr poppler-utils xvfb xauth fonts-dejavu-core fonts-liberation2
          clang-format clang-14 libclang-rt-14-dev llvm-14 syncthing libzip-dev libyaml-cpp-dev libxml2-dev
          libzxcvbn-dev rednotebook lintian desktop-file-utils appstream librsvg2-bin)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
