// SPDX-License-Identifier: GPL-3.0-or-later
// The copies of the diary that can take the place of a damaged one at the login: the newest whole automatic copy and
// data.zrv, each checked as a restore checks it, without a password.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

struct RescueCopy {
    QString path;
    // When it was taken: the moment its name gives for an automatic copy, its last write for data.zrv.
    QDateTime moment;
    qint64 entries = 0;
};

namespace RescueCopies {
// The newest whole copy in the folder the copies' note names; nothing when there is no note, no folder or no whole
// copy. The copies are checked newest first until one is whole.
std::optional<RescueCopy> newestAutomatic(const QString& programFolder);
// data.zrv, when it is there and whole.
std::optional<RescueCopy> backupFile(const QString& programFolder);
} // namespace RescueCopies
