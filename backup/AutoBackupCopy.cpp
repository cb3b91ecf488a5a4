// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoBackupCopy.h"

#include "BackupCopies.h"
#include "DiaryDatabase.h"
#include "DiarySnapshot.h"
#include "Failure.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {
// The name the snapshot beside the diary is made for; its temporary file is all there ever is of it.
const QString kSnapshotSuffix = QStringLiteral(".otomatik-yedek");

// Every entry of the copy opens with the key; returns how many there are.
qint64 openEveryEntry(const QString& copy, const DiaryKey& key) {
    qint64 count = 0;
    // The opened bytes are only looked at, never turned into text; the one buffer is wiped at the end.
    QByteArray plain;
    const auto wipe = qScopeGuard([&plain] { Vault::wipe(plain.data(), std::size_t(plain.size())); });
    DiaryDatabase(copy).walkEntriesOldestFirst([&](const Entry& entry) {
        try {
            Vault::cozUtf8(key, entry.sealedText, entry.place(), plain);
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

QStringList rotate(const CopyRequest& request, const QString& newest) {
    std::vector<QDateTime> moments;
    for (const BackupCopy& copy : BackupCopies::list(request.backupFolder)) {
        const QString name = QFileInfo(copy.path).fileName();
        if (copy.path == newest || request.written.contains(name))
            moments.push_back(copy.moment);
    }
    QStringList removed;
    for (const QDateTime& moment : BackupRotation::toRemove(moments, request.keep)) {
        const QString name = BackupCopies::nameFor(moment);
        const QString path = QDir(request.backupFolder).filePath(name);
        if (path != newest && QFile::remove(path))
            removed << name;
    }
    if (!removed.isEmpty())
        FileDescriptor::syncFolder(request.backupFolder);
    return removed;
}
} // namespace

namespace AutoBackupCopy {
TakenCopy take(const CopyRequest& request, const DiaryKey& key, const CopyObserver& observer,
               const std::function<bool()>& stopped) {
    BackupCopies::removeLeftovers(request.backupFolder);
    TakenCopy taken{QDir(request.backupFolder).filePath(BackupCopies::nameFor(request.now)), 0, {}};
    // The snapshot is taken beside the diary first, on its own disk, and is never renamed into place: the diary is
    // read for as long as that disk takes, so a backup folder on a slow or gone disk never keeps a save (or the
    // lock's draft) waiting for the diary.
    const QString diary = ProgramFolder(request.programFolder).diaryFile();
    SafeFileReplace snapshot(diary + kSnapshotSuffix);
    snapshot.writeWith([&](const QString& temporary) { DiarySnapshot::write(diary, temporary, stopped); });
    SafeFileReplace replacement(taken.path, observer);
    replacement.writeFrom(FileDescriptor::openForReading(snapshot.temporaryPath()), snapshot.temporaryPath());
    replacement.commit([&](const QString& temporary) {
        DiaryDatabase::verifyRestorableDiary(temporary);
        taken.entries = openEveryEntry(temporary, key);
    });
    taken.removed = rotate(request, taken.path);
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
