// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySchema.h"

#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace {
// What each version adds to the one before it; kSteps[n] brings version n to n + 1. The tables of version 1 were
// created one by one by earlier programs, so a diary at version 0 may already hold some of them.
constexpr const char* kSteps[] = {
    "CREATE TABLE IF NOT EXISTS TASLAK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS SOZLUK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS AYAR (AD TEXT PRIMARY KEY, DEGER TEXT);",
    "DROP TABLE AYAR;"
    "CREATE TABLE AYAR (AD TEXT PRIMARY KEY, VERI BLOB NOT NULL);",
    // Sync: this installation (ESITLEME), the id of every entry (KIMLIK) and of every deletion (SILINEN), how far
    // each other installation's files were applied (ESIT_KONUM), the names they go by (ESIT_AD) and the keys the
    // diary had before (ESIT_ANAHTAR), and the personal words the folder has carried (ESIT_SOZLUK). KIMLIK.DOSYA and
    // SILINEN.DOSYA name the own sync file that holds the entry's text (0: none yet, -1: another installation's);
    // SILINEN.YAYIN the own file that carries the deletion (0: not yet, -1: it came from another installation).
    "CREATE TABLE ESITLEME (id INTEGER PRIMARY KEY CHECK (id = 1), GUNLUK BLOB NOT NULL, KURULUM BLOB NOT NULL,"
    " YER BLOB NOT NULL,"
    " SIRA INTEGER NOT NULL, SON_SAY INTEGER NOT NULL, ANAHTAR BLOB NOT NULL, NESIL INTEGER NOT NULL,"
    " ANAHTAR_YAYIN BLOB, AD_OZET BLOB, BEKLEYEN_SIRA INTEGER, BEKLEYEN_OZET BLOB,"
    " YENI_KAYIT BLOB, YENI_ANAHTAR BLOB, YENI_NESIL INTEGER, ESKI BLOB);"
    "CREATE TABLE KIMLIK (SAY INTEGER PRIMARY KEY, KIMLIK BLOB NOT NULL UNIQUE, DOSYA INTEGER NOT NULL);"
    "CREATE INDEX KIMLIK_DOSYA ON KIMLIK (DOSYA);"
    "CREATE TABLE SILINEN (KIMLIK BLOB PRIMARY KEY, YAYIN INTEGER NOT NULL, DOSYA INTEGER NOT NULL);"
    "CREATE TABLE ESIT_KONUM (KURULUM BLOB PRIMARY KEY, SIRA INTEGER NOT NULL, ZAMAN TEXT NOT NULL);"
    "CREATE TABLE ESIT_AD (KURULUM TEXT PRIMARY KEY, VERI BLOB NOT NULL);"
    "CREATE TABLE ESIT_ANAHTAR (KIMLIK TEXT PRIMARY KEY, VERI BLOB NOT NULL);"
    "CREATE TABLE ESIT_SOZLUK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
    // Once sync is on, every entry saved gets a random id at once, so that copies of the diary file agree on it.
    "CREATE TRIGGER HAYAT_EKLENDI AFTER INSERT ON HAYAT WHEN EXISTS (SELECT 1 FROM ESITLEME) BEGIN"
    " INSERT INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (new.SAY, randomblob(16), 0); END;"
    // Whatever deletes an entry (the main screen, a sync) leaves its id behind as a deletion.
    "CREATE TRIGGER HAYAT_SILINDI AFTER DELETE ON HAYAT BEGIN"
    " INSERT OR IGNORE INTO SILINEN (KIMLIK, YAYIN, DOSYA) SELECT KIMLIK, 0, DOSYA FROM KIMLIK WHERE SAY = old.SAY;"
    " DELETE FROM KIMLIK WHERE SAY = old.SAY; END;",
    // Only the entries not yet in an own sync file are ever looked up by their file: an index of those alone is not
    // touched by the entries that arrive from other installations, and marking an entry published only takes it out.
    "DROP INDEX KIMLIK_DOSYA;"
    "CREATE INDEX KIMLIK_YAYINSIZ ON KIMLIK (SAY) WHERE DOSYA = 0;",
    // Which sync folder the installation's place was taken for, so that a diary pointed at another folder knows it
    // from a diary copied to another machine.
    "ALTER TABLE ESITLEME ADD COLUMN KLASOR BLOB;",
    // The recovery key (DiaryRecovery): its public key sealed under the diary key, the diary key sealed to it, and the
    // generation of the key, raised each time a new one is made.
    "CREATE TABLE KURTARMA (id INTEGER PRIMARY KEY CHECK (id = 1), ACIK BLOB NOT NULL, ANAHTAR BLOB NOT NULL,"
    " SAYAC INTEGER NOT NULL);",
    // The history of edited entries: every earlier version (GECMIS) and the current version of every entry that was
    // edited (SURUM; an entry without a row is at its first version, of the zero id). Every first version has the
    // zero id, so an id is unique only within its entry. Whatever deletes an entry deletes all of its versions, and
    // secure_delete zeroes their bytes.
    "CREATE TABLE GECMIS (SIRA INTEGER PRIMARY KEY AUTOINCREMENT, SAY INTEGER NOT NULL, KIMLIK BLOB NOT NULL,"
    " SAYAC INTEGER NOT NULL, ONCEKI BLOB NOT NULL, VERI BLOB NOT NULL, UNIQUE (KIMLIK, SAY));"
    "CREATE INDEX GECMIS_SAY ON GECMIS (SAY);"
    "CREATE TABLE SURUM (SAY INTEGER PRIMARY KEY, KIMLIK BLOB NOT NULL, SAYAC INTEGER NOT NULL, ONCEKI BLOB NOT NULL);"
    "CREATE INDEX SURUM_KIMLIK ON SURUM (KIMLIK);"
    "CREATE TRIGGER HAYAT_GECMIS_SILINDI AFTER DELETE ON HAYAT BEGIN"
    " DELETE FROM GECMIS WHERE SAY = old.SAY; DELETE FROM SURUM WHERE SAY = old.SAY; END;",
    // Sync of edits: every version of an entry known beyond its first (ESIT_SURUM: its entry's id, its writer,
    // counter and the versions it replaces; YAYIN as SILINEN's), the edits of entries not arrived yet (ESIT_BEKLEYEN,
    // their texts sealed), the version a deletion made here removed (ESIT_GORULEN), and the own files that hold
    // texts of edits of entries deleted since (ESIT_YENIDEN). An edit saved here is taken up as unpublished.
    "CREATE TABLE ESIT_SURUM (KIMLIK BLOB PRIMARY KEY, GIRDI BLOB NOT NULL, YAZAN BLOB NOT NULL,"
    " SAYAC INTEGER NOT NULL, ONCEKI BLOB NOT NULL, YAYIN INTEGER NOT NULL);"
    "CREATE INDEX ESIT_SURUM_GIRDI ON ESIT_SURUM (GIRDI);"
    "CREATE INDEX ESIT_SURUM_YAYINSIZ ON ESIT_SURUM (YAYIN) WHERE YAYIN = 0;"
    "CREATE TABLE ESIT_BEKLEYEN (KIMLIK BLOB PRIMARY KEY, GIRDI BLOB NOT NULL, YAZAN BLOB NOT NULL,"
    " SAYAC INTEGER NOT NULL, ONCEKI BLOB NOT NULL, TARIH TEXT NOT NULL, SAAT TEXT NOT NULL, VERI BLOB NOT NULL,"
    " YENIDEN INTEGER NOT NULL);"
    "CREATE INDEX ESIT_BEKLEYEN_GIRDI ON ESIT_BEKLEYEN (GIRDI);"
    "CREATE TABLE ESIT_GORULEN (GIRDI BLOB PRIMARY KEY, SURUM BLOB NOT NULL);"
    "CREATE TABLE ESIT_YENIDEN (DOSYA INTEGER PRIMARY KEY);"
    "CREATE TRIGGER SURUM_EKLENDI AFTER INSERT ON SURUM WHEN EXISTS (SELECT 1 FROM ESITLEME) BEGIN"
    " INSERT INTO ESIT_SURUM (KIMLIK, GIRDI, YAZAN, SAYAC, ONCEKI, YAYIN)"
    " SELECT new.KIMLIK, K.KIMLIK, E.KURULUM, new.SAYAC, new.ONCEKI, 0 FROM KIMLIK K, ESITLEME E"
    " WHERE K.SAY = new.SAY AND NOT EXISTS (SELECT 1 FROM ESIT_SURUM WHERE KIMLIK = new.KIMLIK); END;"
    "CREATE TRIGGER SURUM_DEGISTI AFTER UPDATE ON SURUM WHEN EXISTS (SELECT 1 FROM ESITLEME) BEGIN"
    " INSERT INTO ESIT_SURUM (KIMLIK, GIRDI, YAZAN, SAYAC, ONCEKI, YAYIN)"
    " SELECT new.KIMLIK, K.KIMLIK, E.KURULUM, new.SAYAC, new.ONCEKI, 0 FROM KIMLIK K, ESITLEME E"
    " WHERE K.SAY = new.SAY AND NOT EXISTS (SELECT 1 FROM ESIT_SURUM WHERE KIMLIK = new.KIMLIK); END;"
    // A conflict clause in a trigger gives way to the statement's that fired it (the store writes SURUM with INSERT OR
    // REPLACE, which would replace a version received from elsewhere): the triggers ask before they insert instead.
    // Before the entry goes: the version it had (the greatest known, which is the current one), and the own files
    // that carry its versions' texts; then its versions.
    "CREATE TRIGGER HAYAT_SILINECEK BEFORE DELETE ON HAYAT BEGIN"
    " INSERT OR REPLACE INTO ESIT_GORULEN (GIRDI, SURUM) SELECT GIRDI, KIMLIK FROM ESIT_SURUM"
    " WHERE GIRDI = (SELECT KIMLIK FROM KIMLIK WHERE SAY = old.SAY) ORDER BY SAYAC DESC, YAZAN DESC, KIMLIK DESC"
    " LIMIT 1;"
    " INSERT INTO ESIT_YENIDEN (DOSYA) SELECT DISTINCT YAYIN FROM ESIT_SURUM"
    " WHERE GIRDI = (SELECT KIMLIK FROM KIMLIK WHERE SAY = old.SAY) AND YAYIN > 0"
    " AND YAYIN NOT IN (SELECT DOSYA FROM ESIT_YENIDEN);"
    " DELETE FROM ESIT_SURUM WHERE GIRDI = (SELECT KIMLIK FROM KIMLIK WHERE SAY = old.SAY); END;"
    // A deletion wins over every edit, also one waiting for its entry.
    "CREATE TRIGGER SILINEN_EKLENDI AFTER INSERT ON SILINEN BEGIN"
    " DELETE FROM ESIT_BEKLEYEN WHERE GIRDI = new.KIMLIK; END;",
};
static_assert(std::size(kSteps) == DiarySchema::kCurrentVersion);

void runScript(const SqliteConnection& connection, const char* script) {
    if (const int code = sqlite3_exec(connection.handle(), script, nullptr, nullptr, nullptr); code != SQLITE_OK)
        connection.fail(code);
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

bool hasColumn(const SqliteConnection& connection, const char* table, const char* column) {
    SqliteStatement query(connection, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.bind(1, QString::fromLatin1(table));
    query.bind(2, QString::fromLatin1(column));
    return query.step();
}

qint64 nextEntryNumber(const SqliteConnection& connection) {
    SqliteStatement next(connection, "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'HAYAT'), 0), "
                                     "coalesce((SELECT max(SAY) FROM HAYAT), 0)) + 1");
    next.step();
    return next.integer(0);
}
} // namespace DiarySchema
