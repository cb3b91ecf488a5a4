// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySchema.h"

#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

namespace {
// What each version adds to the one before it; kSteps[n] brings version n to n + 1. The tables of version 1 were
// created one by one by earlier programs, so a diary at version 0 may already hold some of them.
constexpr const char* kSteps[] = {
    "CREATE TABLE IF NOT EXISTS TASLAK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS SOZLUK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS AYAR (AD TEXT PRIMARY KEY, DEGER TEXT);",
    "DROP TABLE AYAR;"
    "CREATE TABLE AYAR (AD TEXT PRIMARY KEY, VERI BLOB NOT NULL);",
};
static_assert(std::size(kSteps) == DiarySchema::kCurrentVersion);

void runScript(const SqliteConnection& connection, const char* script) {
    // Statement by statement: SqliteStatement prepares one at a time.
    QByteArray rest(script);
    while (!rest.trimmed().isEmpty()) {
        const qsizetype end = rest.indexOf(';');
        const QByteArray statement = end < 0 ? rest : rest.left(end);
        rest = end < 0 ? QByteArray() : rest.mid(end + 1);
        SqliteStatement(connection, statement.constData()).run();
    }
}
} // namespace

namespace DiarySchema {
int version(const SqliteConnection& connection) {
    SqliteStatement query(connection, "PRAGMA user_version");
    query.step();
    return int(query.integer(0));
}

bool hasTable(const SqliteConnection& connection, const char* name) {
    SqliteStatement query(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, QString::fromLatin1(name));
    return query.step();
}

void refuseNewer(const SqliteConnection& connection) {
    const int found = version(connection);
    if (found < 0 || found > kCurrentVersion)
        throw Failure(FailureNumber::kNewerDiary,
                      QStringLiteral("Bu günlüğün biçimini (%1) programın bu sürümü tanımıyor; tanıdığı en yeni biçim "
                                     "%2. Günlük daha yeni bir sürümle düzenlenmiş olabilir; bu sürüm ona yazmaz.")
                          .arg(found)
                          .arg(kCurrentVersion));
}

void bringUpToDate(const SqliteConnection& connection) {
    refuseNewer(connection);
    const int found = version(connection);
    if (found == kCurrentVersion)
        return;
    for (int step = found; step < kCurrentVersion; ++step)
        runScript(connection, kSteps[step]);
    // PRAGMA takes no bound parameter; the number is the program's own.
    SqliteStatement(connection, QByteArray("PRAGMA user_version = " + QByteArray::number(kCurrentVersion)).constData())
        .run();
}
} // namespace DiarySchema
