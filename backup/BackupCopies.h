// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic copies in the backup folder: named by the minute they were taken (Türvük-2026-12-13-1805.zrv), so
// that the program knows its own files there and never touches another.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct BackupCopy {
    QString path;
    QDateTime moment;
};

namespace BackupCopies {
QString nameFor(const QDateTime& moment);
// The moment a copy's file name gives; nothing for every name the program does not write.
std::optional<QDateTime> momentOf(const QString& fileName);
// The copies in `folder`, newest first; none when the folder is missing.
std::vector<BackupCopy> list(const QString& folder);
// Removes what a copy that ended half-way (a crash, a full disk) left behind in `folder`.
void removeLeftovers(const QString& folder);
} // namespace BackupCopies
