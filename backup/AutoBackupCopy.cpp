// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoBackupCopy.h"

#include "BackupCopies.h"
#include "DiaryDatabase.h"
#include "DiarySnapshot.h"
#include "Failure.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace {
// Every entry of the copy opens with the key; returns how many there are.
qint64 openEveryEntry(const QString& copy, const DiaryKey& key) {
    qint64 count = 0;
    DiaryDatabase(copy).walkEntriesOldestFirst([&](const Entry& entry) {
        try {
            Vault::coz(key, entry.sealedText, entry.place());
        } catch (const Failure& failure) {
            throw Failure(failure.number(), QStringLiteral("Yedekteki %1 numaralı kayıt açılmıyor: %2")
                                                .arg(entry.number)
                                                .arg(failure.description()));
        }
        ++count;
        return true;
    });
    return count;
}

int rotate(const QString& backupFolder, const QString& newest, const KeepPolicy& policy) {
    const std::vector<BackupCopy> copies = BackupCopies::list(backupFolder);
    std::vector<QDateTime> moments;
    for (const BackupCopy& copy : copies)
        moments.push_back(copy.moment);
    int removed = 0;
    for (const QDateTime& moment : BackupRotation::toRemove(moments, policy)) {
        const QString path = QDir(backupFolder).filePath(BackupCopies::nameFor(moment));
        if (path != newest && QFile::remove(path))
            ++removed;
    }
    if (removed > 0)
        FileDescriptor::syncFolder(backupFolder);
    return removed;
}
} // namespace

namespace AutoBackupCopy {
TakenCopy take(const QString& programFolder, const QString& backupFolder, const DiaryKey& key, const QDateTime& now,
               const KeepPolicy& policy, const CopyObserver& observer, const std::function<bool()>& stopped) {
    BackupCopies::removeLeftovers(backupFolder);
    TakenCopy taken{QDir(backupFolder).filePath(BackupCopies::nameFor(now))};
    SafeFileReplace replacement(taken.path, observer);
    const QString diary = ProgramFolder(programFolder).diaryFile();
    replacement.writeWith([&](const QString& temporary) { DiarySnapshot::write(diary, temporary, stopped); });
    replacement.commit([&](const QString& temporary) {
        DiaryDatabase::verifyRestorableDiary(temporary);
        taken.entries = openEveryEntry(temporary, key);
    });
    taken.removed = rotate(backupFolder, taken.path, policy);
    return taken;
}

InspectedCopy inspect(const QString& path) {
    InspectedCopy inspected;
    try {
        DiaryDatabase::verifyRestorableDiary(path);
        inspected.entries = DiaryDatabase(path).countEntries();
    } catch (const Failure& failure) {
        inspected.damage = failure.description();
    }
    return inspected;
}
} // namespace AutoBackupCopy
