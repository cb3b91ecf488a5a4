// SPDX-License-Identifier: GPL-3.0-or-later
// Which automatic copies to keep: the newest of each of the last days, weeks and months that have a copy, as many of
// each as the user asks, and always the newest copy of all.
#pragma once

#include <QDateTime>
#include <vector>

struct KeepPolicy {
    int days = 7;
    int weeks = 4;
    int months = 12;
};

namespace BackupRotation {
// The moments among `copies` whose copies go. A day, week (ISO 8601, from Monday) or month counts when it has a copy,
// so that a computer left off for weeks keeps its older copies rather than losing them to empty days.
std::vector<QDateTime> toRemove(std::vector<QDateTime> copies, const KeepPolicy& policy);
} // namespace BackupRotation
