// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupTestFiles.h"

#include "DiaryDatabase.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

// Reads, writes and lists files for the backup tests, and builds small diary databases for them.
// Failures to read, to write or to query the stamps are thrown as std::runtime_error, so a test
// stops there instead of comparing empty data. A diary is built in order: the database, its
// password record, the entries, then one backup stamp, which can be read back straight through
// SQLite.
QByteArray BackupTestFiles::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void BackupTestFiles::write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The count is compared with the size so that a short write throws too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList BackupTestFiles::names(const QString& folder) {
    // Hidden and system files are listed so that a leftover temporary file cannot go unnoticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList BackupTestFiles::stamps(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    QStringList all;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT YTARIHI FROM YEDEK ORDER BY rowid", -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            all << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    }
    // The statement stays null whether the open or the prepare failed, so one test covers both.
    // Statement and connection are released before the throw; SQLite accepts null for either.
    const bool failed = !query;
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (failed)
        throw std::runtime_error("cannot read the backup stamps of " + path.toStdString());
    return all;
}

void BackupTestFiles::createDiary(const QString& path, int entries, int entrySize) {
    TestDiary::createDatabase(path);
    const DiaryDatabase database(path);
    // A restore asks for a well-formed password record; one record, made once, serves every diary of a test.
    static const QByteArray record = Vault::createPasswordRecord(
        QStringLiteral("yedek"), *DiaryKey::random(), {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory});
    database.addPasswordRecord(record);
    // The day stays within 01 to 28 and the filling letter within a to z: entry 30 is dated
    // 03.05.2006 and filled with 'e'.
    for (int i = 0; i < entries; ++i)
        TestDiary::insertRawEntry(path, QStringLiteral("%1.05.2006").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("14:05:09"), QByteArray(entrySize, char('a' + i % 26)));
    database.addBackupStamp(QStringLiteral("01.05.2006 - 10:00:00"));
}
