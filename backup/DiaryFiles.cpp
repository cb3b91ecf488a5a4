// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryFiles.h"

#include "DiaryDatabase.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "SqliteConnection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
// SQLite rolls a hot journal ("<file>-journal", left by a crash inside a transaction) back into the file it sits
// beside on the next open. Before a file is replaced, its journal is settled: rolled back into the old file, so
// that stays consistent should the replacement fail, and removed, so it can never be rolled into the new one.
void settleJournal(const QString& database) {
    const QString journal = ProgramFolder::journalOf(database);
    if (!QFileInfo::exists(journal))
        return;
    if (QFileInfo::exists(database)) {
        try {
            // The exclusive lock rolls a hot journal back; once it is held, no transaction of another
            // connection can own a journal that is left.
            SqliteConnection connection(database);
            SqliteStatement(connection, "BEGIN EXCLUSIVE").run();
        } catch (const Failure&) {
            // A damaged file fails after its journal was rolled back and removed; otherwise the journal could
            // not be rolled back, and dropping it could lose the old file's consistency.
            if (QFileInfo::exists(journal))
                throw;
        }
    }
    if (::unlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT)
        throw systemFailure(errno, QStringLiteral("Eski günlük dosyası silinemedi"), journal);
    FileDescriptor::syncFolder(QFileInfo(database).absolutePath());
}

// Writes the last committed state of `database` into `replacement`.
void writeCommittedCopy(const QString& database, SafeFileReplace& replacement) {
    // Opened before the connection and closed after it: closing another descriptor of the same file would drop the
    // connection's lock on it.
    const FileDescriptor source = FileDescriptor::openForReading(database);
    // The first read rolls back a hot journal of the diary; the read transaction then keeps writers out while the
    // bytes are copied.
    SqliteConnection connection(database);
    SqliteStatement(connection, "BEGIN").run();
    SqliteStatement(connection, "SELECT count(*) FROM sqlite_master").step();
    replacement.writeFrom(source, database);
}

// A damaged file kept by an earlier restore may hold entries that no copy has; it moves aside under its own time,
// DATA.MDB.bozuk-2027-01-05-011530, so that the name the restore's box gives is the newest damaged file's.
void setAsideEarlierDamaged(const QString& kept) {
    const QFileInfo earlier(kept);
    if (!earlier.exists())
        return;
    const QString stamped = kept + earlier.lastModified().toString(QStringLiteral("-yyyy-MM-dd-HHmmss"));
    QString aside = stamped;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stamped + QStringLiteral("-%1").arg(n);
    if (::rename(QFile::encodeName(kept).constData(), QFile::encodeName(aside).constData()) != 0)
        throw systemFailure(errno, QStringLiteral("Daha önce saklanan bozuk günlük dosyası kenara alınamadı"), kept);
}

void verifyBackup(const QString& backup) {
    try {
        DiaryDatabase::verifyRestorableDiary(backup);
    } catch (const Failure& failure) {
        throw Failure(failure.number(), QStringLiteral("Yedek dosyası geri yüklenemez: %1").arg(failure.description()));
    }
}
} // namespace

void DiaryFiles::takeBackup(const QString& folder, const CopyObserver& observer) {
    const QString database = ProgramFolder(folder).diaryFile();
    const QString backup = ProgramFolder(folder).backupFile();
    settleJournal(backup);
    SafeFileReplace replacement(backup, observer);
    writeCommittedCopy(database, replacement);
    replacement.commit(&DiaryDatabase::verifyDiaryFile);
}

bool DiaryFiles::backupOpensWith(const QString& folder, const QString& password) {
    return copyOpensWith(ProgramFolder(folder).backupFile(), password);
}

bool DiaryFiles::copyOpensWith(const QString& backup, const QString& password) {
    return keyOfCopy(backup, password) != nullptr;
}

DiaryKeyPtr DiaryFiles::keyOfCopy(const QString& backup, const QString& password) {
    // A missing backup is told by the system's error number and its name, as the restore would tell it.
    FileDescriptor::openForReading(backup);
    verifyBackup(backup);
    return Vault::openPasswordRecord(DiaryDatabase(backup).firstPasswordRecord(), password);
}

void DiaryFiles::keepDiaryBeforeRestore(const QString& folder) {
    const QString database = ProgramFolder(folder).diaryFile();
    settleJournal(database);
    SafeFileReplace copy(ProgramFolder(folder).replacedDiaryFile());
    writeCommittedCopy(database, copy);
    copy.commit(&DiaryDatabase::verifyDiaryFile);
}

void DiaryFiles::keepDamagedDiary(const QString& folder) {
    const QString database = ProgramFolder(folder).diaryFile();
    setAsideEarlierDamaged(ProgramFolder(folder).damagedDiaryFile());
    SafeFileReplace copy(ProgramFolder(folder).damagedDiaryFile());
    copy.writeFrom(FileDescriptor::openForReading(database), database);
    copy.commit([](const QString&) {});
}

void DiaryFiles::removeReplacedDiary(const QString& folder) {
    const QString kept = ProgramFolder(folder).replacedDiaryFile();
    if (::unlink(QFile::encodeName(kept).constData()) != 0 && errno != ENOENT)
        throw systemFailure(errno, QStringLiteral("Yerine konan eski günlük silinemedi"), kept);
}

void DiaryFiles::restoreBackup(const QString& folder, const CopyObserver& observer) {
    restoreFrom(folder, ProgramFolder(folder).backupFile(), {}, observer);
}

void DiaryFiles::restoreFrom(const QString& folder, const QString& backup, const BeforeInPlace& beforeInPlace,
                             const CopyObserver& observer) {
    const QString database = ProgramFolder(folder).diaryFile();
    const FileDescriptor source = FileDescriptor::openForReading(backup);
    verifyBackup(backup);
    settleJournal(database);
    SafeFileReplace replacement(database, observer);
    replacement.writeFrom(source, backup);
    replacement.commit([&](const QString& restored) {
        if (beforeInPlace)
            beforeInPlace(restored);
        DiaryDatabase::verifyRestorableDiary(restored);
    });
}
