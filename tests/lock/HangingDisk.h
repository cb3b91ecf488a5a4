// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that stops answering, as a slow share or one whose server has gone: while it hangs, fsync and fdatasync of
// a file or folder under its folder, and opendir or fdopendir of such a folder, wait for it to answer again,
// kLongestMs at most. The test program that links this defines those calls itself, so they stand in for the C
// library's for every caller in it, SQLite and Qt too.
#pragma once

#include <QString>

namespace HangingDisk {
constexpr int kLongestMs = 15000;

// With `listingsToo` false only flushes hang, and work gets as far as its first flush.
void hang(const QString& folder, bool listingsToo = true);
void answer();
// How many calls wait for the disk now.
int waiting();
} // namespace HangingDisk
