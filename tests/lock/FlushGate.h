// SPDX-License-Identifier: GPL-3.0-or-later
// A disk whose flushes hang: while the gate is shut, fsync and fdatasync of a file or folder under the gated folder
// wait for it to open, kLongestMs at most, as on a slow share or one whose server has gone. The test program that
// links this defines both calls itself, so they stand in for the C library's for every caller in it, SQLite too.
#pragma once

#include <QString>

namespace FlushGate {
constexpr int kLongestMs = 15000;

void shut(const QString& folder);
void open();
// How many flushes wait at the gate now, and how many have waited at it since it was last shut.
int waiting();
int waited();
} // namespace FlushGate
