// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDiary.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace {
QByteArray readSchema() {
    QFile schema(QStringLiteral(DIARY_SCHEMA_PATH));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema.sql not found");
    return schema.readAll();
}

void run(const QString& path, const QByteArray& sql, int flags, qint64* firstValue = nullptr) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, sql.constData(),
            [](void* out, int, char** values, char**) {
                if (out && values[0])
                    *static_cast<qint64*>(out) = QByteArray(values[0]).toLongLong();
                return 0;
            },
            firstValue, nullptr);
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(error);
}
} // namespace

TestDiary::TestDiary(bool withDatabase) {
    if (withDatabase)
        createDatabase(databasePath());
}

QString TestDiary::databasePath() const {
    return ProgramFolder(dir_.path()).diaryFile();
}

DiaryKeyPtr TestDiary::setPassword(const QString& password) {
    DiaryKeyPtr key = DiaryKey::random();
    database().addPasswordRecord(Vault::createPasswordRecord(password, *key));
    return key;
}

void TestDiary::addPlaceholderPassword() const {
    execute(QStringLiteral("INSERT INTO Admin (pass) VALUES (x'00')"));
}

void TestDiary::addPlaceholderRows() const {
    addPlaceholderPassword();
    database().addBackupStamp(QStringLiteral("01.05.2006 - 10:00:00"));
}

QList<qint64> TestDiary::tableCounts() const {
    return {count(QStringLiteral("Admin")), count(QStringLiteral("HAYAT")), count(QStringLiteral("YEDEK"))};
}

qint64 TestDiary::insertRawEntry(const QString& path, const QString& date, const QString& time,
                                 const QByteArray& value) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT INTO HAYAT (TARIH, SAAT, VERI) VALUES (?, ?, ?)", -1, &insert, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray dateUtf8 = date.toUtf8();
        const QByteArray timeUtf8 = time.toUtf8();
        sqlite3_bind_text(insert, 1, dateUtf8.constData(), int(dateUtf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, timeUtf8.constData(), int(timeUtf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, value.isEmpty() ? "" : value.constData(), int(value.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    const std::string error = sqlite3_errmsg(db);
    const qint64 number = sqlite3_last_insert_rowid(db);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(error);
    return number;
}

void TestDiary::executeAt(const QString& path, const QString& sql) {
    run(path, sql.toUtf8(), SQLITE_OPEN_READWRITE);
}

qint64 TestDiary::count(const QString& table) const {
    qint64 value = -1;
    run(databasePath(), QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8(), SQLITE_OPEN_READONLY, &value);
    return value;
}

QByteArray TestDiary::fileBytes() const {
    QFile file(databasePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestDiary::createDatabase(const QString& path) {
    run(path, readSchema(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}
