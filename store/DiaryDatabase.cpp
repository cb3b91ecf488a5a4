// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDatabase.h"

#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

#include <QDir>

namespace {
using FailureNumber::kNoCurrentRow;
using FailureNumber::kNullValue;
constexpr int kNotADiary = FailureNumber::kSqliteNotADatabase;

[[noreturn]] void throwNoRow(const QString& table) {
    throw Failure(kNoCurrentRow, QStringLiteral("%1 tablosunda istenen kayıt yok.").arg(table));
}

void requireNotNull(const SqliteStatement& row, int column, const char* name) {
    if (row.isNull(column))
        throw Failure(kNullValue, QStringLiteral("%1 alanı boş (NULL).").arg(QLatin1String(name)));
}
} // namespace

DiaryDatabase::DiaryDatabase(QString filePath)
    : path_(std::move(filePath)) {}

DiaryDatabase DiaryDatabase::inFolder(const QString& folder) {
    return DiaryDatabase(QDir(folder).filePath(kFileName));
}

void DiaryDatabase::probe() const {
    SqliteConnection connection(path_);
    SqliteStatement schema(connection, "SELECT count(*) FROM sqlite_master");
    schema.step();
}

bool DiaryDatabase::hasPasswordRecord() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT 1 FROM Admin LIMIT 1");
    return query.step();
}

QByteArray DiaryDatabase::firstPasswordRecord() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT pass FROM Admin ORDER BY rowid LIMIT 1");
    if (!query.step())
        throwNoRow(QStringLiteral("Admin"));
    requireNotNull(query, 0, "pass");
    return query.blob(0);
}

void DiaryDatabase::addPasswordRecord(const QByteArray& record) const {
    SqliteConnection connection(path_);
    SqliteStatement insert(connection, "INSERT INTO Admin (pass) VALUES (?)");
    insert.bind(1, record);
    insert.run();
}

void DiaryDatabase::rewriteFirstPasswordRecord(const QByteArray& record) const {
    SqliteConnection connection(path_);
    SqliteStatement update(connection,
                           "UPDATE Admin SET pass = ? WHERE rowid = (SELECT rowid FROM Admin ORDER BY rowid LIMIT 1)");
    update.bind(1, record);
    update.run();
    if (connection.changes() == 0)
        throwNoRow(QStringLiteral("Admin"));
}

std::vector<EntrySummary> DiaryDatabase::listEntries() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT SAY, TARIH FROM HAYAT ORDER BY SAY");
    std::vector<EntrySummary> entries;
    while (query.step()) {
        requireNotNull(query, 1, "TARIH");
        entries.push_back({query.integer(0), query.text(1)});
    }
    return entries;
}

Entry DiaryDatabase::fetchEntry(qint64 number) const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
    query.bind(1, number);
    if (!query.step())
        throwNoRow(QStringLiteral("HAYAT"));
    requireNotNull(query, 2, "VERI");
    return {number, query.text(0), query.text(1), query.blob(2)};
}

qint64 DiaryDatabase::addEntry(const QString& date, const QString& time, const QByteArray& sealedText) const {
    SqliteConnection connection(path_);
    SqliteStatement insert(connection, "INSERT INTO HAYAT (TARIH, SAAT, VERI) VALUES (?, ?, ?)");
    insert.bind(1, date);
    insert.bind(2, time);
    insert.bind(3, sealedText);
    insert.run();
    return connection.lastInsertId();
}

void DiaryDatabase::deleteEntry(qint64 number) const {
    SqliteConnection connection(path_);
    SqliteStatement remove(connection, "DELETE FROM HAYAT WHERE SAY = ?");
    remove.bind(1, number);
    remove.run();
    if (connection.changes() == 0)
        throwNoRow(QStringLiteral("HAYAT"));
}

std::optional<QString> DiaryDatabase::firstBackupStamp() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT YTARIHI FROM YEDEK ORDER BY rowid LIMIT 1");
    if (!query.step())
        return std::nullopt;
    requireNotNull(query, 0, "YTARIHI");
    return query.text(0);
}

void DiaryDatabase::addBackupStamp(const QString& stamp) const {
    SqliteConnection connection(path_);
    SqliteStatement insert(connection, "INSERT INTO YEDEK (YTARIHI) VALUES (?)");
    insert.bind(1, stamp);
    insert.run();
}

void DiaryDatabase::verifyDiaryFile(const QString& path) {
    SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement integrity(connection, "PRAGMA integrity_check");
    if (!integrity.step() || integrity.text(0) != QLatin1String("ok"))
        throw Failure(kNotADiary, QStringLiteral("Veri tabanı bozuk: %1 (%2)").arg(integrity.text(0), path));
    SqliteStatement tables(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                       "('Admin', 'HAYAT', 'YEDEK')");
    tables.step();
    if (tables.integer(0) != 3)
        throw Failure(kNotADiary, QStringLiteral("Bu dosya bir Türvük veri tabanı değil (%1)").arg(path));
}
