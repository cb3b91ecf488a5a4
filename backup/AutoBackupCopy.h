// SPDX-License-Identifier: GPL-3.0-or-later
// Taking one automatic copy of the diary into the backup folder, checking it before it counts, and letting the older
// copies go by the keeping rules; and looking at a copy that lies there.
#pragma once

#include "BackupRotation.h"
#include "SafeFileReplace.h"
#include "Vault.h"

#include <QDateTime>
#include <QString>

struct TakenCopy {
    QString path;
    qint64 entries = 0;
    // Older copies let go by the keeping rules.
    int removed = 0;
};

// What a copy in the backup folder holds, as the list of copies shows it.
struct InspectedCopy {
    qint64 entries = 0;
    // Why it cannot be restored; empty for a good copy.
    QString damage;
};

namespace AutoBackupCopy {
// Copies the diary of `programFolder` into `backupFolder` as it is at one moment, named by `now`. The copy is written
// under a temporary name, owner-only, synced, then checked: SQLite's integrity check, the diary's tables, a
// well-formed password record, and every entry opening with `key`. Only then is it renamed into place and the older
// copies let go by `policy`; nothing is removed before, and nothing the program did not write. A failure is thrown
// as a Failure and leaves the folder's earlier copies and the diary as they were.
// `stopped` is asked between the steps of the snapshot (DiarySnapshot::write).
TakenCopy take(const QString& programFolder, const QString& backupFolder, const DiaryKey& key, const QDateTime& now,
               const KeepPolicy& policy, const CopyObserver& observer = {}, const std::function<bool()>& stopped = {});
// Checks a copy as a restore would, without a password: never throws.
InspectedCopy inspect(const QString& path);
} // namespace AutoBackupCopy
