// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told about the automatic backups, once a day at most: that there are none, that the last good
// copy is old, that the copies lie on the diary's own disk, or that the backup folder has been missing for long.
#pragma once

#include "AutoBackupSettings.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct BackupPlace {
    qint64 entries = 0;
    bool folderMissing = false;
    bool sameDisk = false;
};

namespace BackupWarnings {
// A diary with more entries than this has something to lose.
constexpr qint64 kFewEntries = 10;
// A copy older than this, or a folder missing longer, is worth a word.
constexpr int kOldDays = 7;

// The one thing most worth telling now, or nothing.
std::optional<QString> warning(const AutoBackupSettings& settings, const BackupPlace& place, const QDateTime& now);
// Whether the two folders lie on one file system (one disk, as far as the program can tell).
bool onSameDisk(const QString& a, const QString& b);
} // namespace BackupWarnings
