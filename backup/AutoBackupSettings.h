// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic backup's settings and its memory (the last good copy, the last warning), sealed in the diary's AYAR
// table like every setting.
#pragma once

#include "BackupRotation.h"
#include "DiaryDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

struct AutoBackupSettings {
    bool on = false;
    QString folder;
    KeepPolicy keep;
    std::optional<QDateTime> lastGoodCopy;
    // The day the user was last told about the backups, so that it happens once a day at most.
    std::optional<QDate> lastWarned;
    // Since when the folder has been missing (an unplugged drive), while it is.
    std::optional<QDate> missingSince;
    // The names of the copies this diary wrote that are still kept: the only ones the keeping rules let go.
    QStringList written;

    // The last good copy, unless the clock was set ahead when it was taken: then the newest copy this diary wrote
    // whose name is not dated ahead of `now`, or nothing.
    std::optional<QDateTime> lastCopyNotAhead(const QDateTime& now) const;

    // The settings kept in the diary; a setting that does not open with `key` keeps its default and is named in
    // `unopened`.
    static AutoBackupSettings read(const DiaryDatabase& database, const DiaryKey& key, QStringList* unopened = nullptr);
    // Keeps every value in one transaction: a power cut never leaves a copy noted as the last good one without its
    // name among those written.
    void write(const DiaryDatabase& database, const DiaryKey& key) const;
};
