// SPDX-License-Identifier: GPL-3.0-or-later
// Taking one automatic copy of the diary into the backup folder, checking it before it counts, and letting the older
// copies go by the keeping rules; and looking at a copy that lies there.
#pragma once

#include "BackupRotation.h"
#include "SafeFileReplace.h"
#include "Vault.h"

#include <QDateTime>
#include <QString>

// One automatic copy to take: of the diary in `programFolder`, into `backupFolder`, named by `now`.
struct CopyRequest {
    QString programFolder;
    QString backupFolder;
    QDateTime now;
    KeepPolicy keep;
    // The names of the copies this diary wrote before: the only files the keeping rules may let go. A copy another
    // diary wrote into the same folder has a name of the same shape and is never touched.
    QStringList written;
};

struct TakenCopy {
    QString path;
    qint64 entries = 0;
    // The names of the older copies let go by the keeping rules.
    QStringList removed;
};

// What a copy in the backup folder holds, as the list of copies shows it.
struct InspectedCopy {
    qint64 entries = 0;
    // Why it cannot be restored; empty for a good copy.
    QString damage;
};

namespace AutoBackupCopy {
// Copies the diary as it is at one moment. The copy is written under a temporary name, owner-only, synced, then
// checked: SQLite's integrity check, the diary's tables, a well-formed password record, and every entry opening with
// `key`. Only then is it renamed into place and the older copies this diary wrote let go by the keeping rules; nothing
// is removed before, and nothing else. A failure is thrown as a Failure and leaves the folder's earlier copies and the
// diary as they were. `stopped` is asked between the steps of the snapshot (DiarySnapshot::write).
TakenCopy take(const CopyRequest& request, const DiaryKey& key, const CopyObserver& observer = {},
               const std::function<bool()>& stopped = {});
// Checks a copy as a restore would, without a password: never throws.
InspectedCopy inspect(const QString& path);
} // namespace AutoBackupCopy
