// SPDX-License-Identifier: GPL-3.0-or-later
// The tables the program adds: created in one place on the first write that needs them, never on a read, never in a
// diary of a newer layout; and every table that holds sealed texts is in the list the password change walks.
#include "DiarySchema.h"

#include "DiaryDatabase.h"
#include "DiaryRecovery.h"
#include "DiarySettings.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QtTest>
#include <functional>

namespace {
int versionOf(const TestDiary& diary) {
    SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
    return DiarySchema::version(connection);
}

QStringList tablesOf(const TestDiary& diary) {
    SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
    SqliteStatement query(connection, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    QStringList names;
    while (query.step())
        names << query.text(0);
    return names;
}

const QStringList kAddedTables{QStringLiteral("AYAR"), QStringLiteral("SOZLUK"), QStringLiteral("TASLAK")};

using Write = std::function<void(const DiaryDatabase&)>;
const QMap<QString, Write>& writes() {
    static const QMap<QString, Write> all{
        {QStringLiteral("setting"), [](const auto& db) { db.writeSealedSetting(QStringLiteral("A"), "1"); }},
        {QStringLiteral("draft"), [](const auto& db) { db.writeSealedDraft("taslak"); }},
        {QStringLiteral("personal words"), [](const auto& db) { db.writeSealedPersonalWords("sözlük"); }},
        {QStringLiteral("entry"),
         [](const auto& db) { db.addEntry("07.05.2006", "14:05:09", *DiaryKey::random(), "x"); }},
        {QStringLiteral("entries"),
         [](const auto& db) {
             db.addEntries(*DiaryKey::random(), {{"07.05.2006", "14:05:09", "x"}});
         }},
        {QStringLiteral("deleting an entry"), [](const auto& db) { db.deleteEntry(1); }},
        {QStringLiteral("deleting the draft"), [](const auto& db) { db.deleteDraft(); }},
        {QStringLiteral("backup stamp"), [](const auto& db) { db.addBackupStamp("07.05.2006 - 14:05:09"); }},
        {QStringLiteral("password record"), [](const auto& db) { db.addPasswordRecord("kayıt"); }},
        {QStringLiteral("rewriting the password record"),
         [](const auto& db) { db.rewriteFirstPasswordRecord("yeni"); }},
        {QStringLiteral("password change"),
         [](const auto& db) { db.replaceDiaryKey(*DiaryKey::random(), *DiaryKey::random(), "yeni"); }},
    };
    return all;
}
} // namespace

class TestDiarySchema final : public QObject {
    Q_OBJECT
private slots:
    // An older diary or backup (version 0, the three tables) reads as holding nothing of the added tables, and the
    // reads leave it exactly as it was.
    void olderDiary_readsAsEmpty_andIsNotChangedByReading() {
        const TestDiary diary;
        const QByteArray before = diary.fileBytes();
        QCOMPARE(diary.database().sealedDraft(), std::nullopt);
        QCOMPARE(diary.database().sealedPersonalWords(), std::nullopt);
        QCOMPARE(diary.database().sealedSetting(QStringLiteral("YAZIM_DENETIMI")), std::nullopt);
        QCOMPARE(versionOf(diary), 0);
        QCOMPARE(diary.fileBytes(), before);
    }

    void firstWriteThatNeedsThem_addsEveryTable_andRecordsTheVersion_data() {
        QTest::addColumn<QString>("write");
        QTest::newRow("setting") << QStringLiteral("setting");
        QTest::newRow("draft") << QStringLiteral("draft");
        QTest::newRow("personal words") << QStringLiteral("personal words");
    }
    void firstWriteThatNeedsThem_addsEveryTable_andRecordsTheVersion() {
        QFETCH(QString, write);
        const TestDiary diary;
        writes()[write](diary.database());
        QCOMPARE(versionOf(diary), DiarySchema::kCurrentVersion);
        for (const QString& table : kAddedTables)
            QVERIFY2(tablesOf(diary).contains(table), qPrintable(table));
        DiaryDatabase::verifyDiaryFile(diary.databasePath());
    }

    // Saving an entry needs none of them: the diary stays as an older program can read it.
    void entryWrite_addsNoTable() {
        const TestDiary diary;
        writes()[QStringLiteral("entry")](diary.database());
        QCOMPARE(versionOf(diary), 0);
        QCOMPARE(tablesOf(diary).size(), 4); // Admin, HAYAT, YEDEK and SQLite's own sqlite_sequence
    }

    // Earlier programs added the tables one by one without a version: what they hold stays.
    void tablesAnEarlierProgramAdded_keepWhatTheyHold() {
        const TestDiary diary;
        diary.execute("CREATE TABLE TASLAK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
                      "INSERT INTO TASLAK (id, VERI) VALUES (1, x'0102')");
        diary.database().writeSealedSetting(QStringLiteral("A"), "1");
        QCOMPARE(diary.database().sealedDraft(), std::optional(QByteArray("\x01\x02")));
        QCOMPARE(versionOf(diary), DiarySchema::kCurrentVersion);
    }

    // The plain settings of version 1 are never read, and the step to sealed settings drops them: nothing vouches
    // that the program wrote them.
    void plainSettingsOfVersion1_areNeverRead_andGoWithTheUpgrade() {
        const TestDiary diary;
        diary.execute("CREATE TABLE AYAR (AD TEXT PRIMARY KEY, DEGER TEXT);"
                      "INSERT INTO AYAR (AD, DEGER) VALUES ('KILIT_DAKIKA', '0');"
                      "PRAGMA user_version = 1");
        const DiaryKeyPtr key = DiaryKey::random();
        QCOMPARE(DiarySettings::read(diary.database(), *key, QStringLiteral("KILIT_DAKIKA")), std::nullopt);
        DiarySettings::write(diary.database(), *key, QStringLiteral("YAZIM_DENETIMI"), QStringLiteral("0"));
        QCOMPARE(versionOf(diary), DiarySchema::kCurrentVersion);
        QCOMPARE(DiarySettings::read(diary.database(), *key, QStringLiteral("KILIT_DAKIKA")), std::nullopt);
        QCOMPARE(DiarySettings::read(diary.database(), *key, QStringLiteral("YAZIM_DENETIMI")),
                 std::optional(QStringLiteral("0")));
        QCOMPARE(diary.count(QStringLiteral("AYAR")), 1);
    }

    // A diary of a layout this program does not know is refused by every write, which changes nothing; it still
    // reads.
    void unknownLayout_refusesEveryWrite_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("write");
        for (const int version : {DiarySchema::kCurrentVersion + 1, -1})
            for (const QString& write : writes().keys())
                QTest::addRow("version %d, %s", version, qPrintable(write)) << version << write;
    }
    void unknownLayout_refusesEveryWrite() {
        QFETCH(int, version);
        QFETCH(QString, write);
        TestDiary diary;
        diary.addPlaceholderPassword();
        diary.execute("CREATE TABLE TASLAK (id INTEGER PRIMARY KEY CHECK (id = 1), VERI BLOB NOT NULL);"
                      "INSERT INTO TASLAK (id, VERI) VALUES (1, x'0102')");
        TestDiary::insertRawEntry(diary.databasePath(), "07.05.2006", "14:05:09", "x");
        diary.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        const QByteArray before = diary.fileBytes();
        try {
            writes()[write](diary.database());
            QFAIL("a diary of an unknown layout must not be written to");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kNewerDiary);
            QVERIFY2(failure.description().contains(QString::number(version)), qPrintable(failure.description()));
        }
        QCOMPARE(diary.fileBytes(), before);
        QCOMPARE(diary.database().listEntries().size(), 1u);
    }

    // A backup of a newer layout would leave a diary this program cannot write: a restore refuses it.
    void newerBackup_isNotRestorable() {
        TestDiary diary;
        diary.setPassword(QStringLiteral("şifre"));
        DiaryDatabase::verifyRestorableDiary(diary.databasePath());
        diary.execute(QStringLiteral("PRAGMA user_version = %1").arg(DiarySchema::kCurrentVersion + 1));
        try {
            DiaryDatabase::verifyRestorableDiary(diary.databasePath());
            QFAIL("a newer backup must not pass");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kNewerDiary);
        }
    }

    // Every table of a diary at the newest layout is one of the plain ones below or in the list of sealed tables,
    // so a table added later that holds sealed texts cannot be missed by the password change.
    void everyTable_isPlainOrInTheSealedList() {
        const TestDiary diary;
        {
            SqliteConnection connection(diary.databasePath());
            SqliteTransaction transaction(connection);
            DiarySchema::bringUpToDate(connection);
            transaction.commit();
        }
        // The sync tables hold ids, positions and a password record sealed under a password, no text of the diary.
        const QStringList plain{QStringLiteral("Admin"),           QStringLiteral("YEDEK"),
                                QStringLiteral("sqlite_sequence"), QStringLiteral("ESITLEME"),
                                QStringLiteral("KIMLIK"),          QStringLiteral("SILINEN"),
                                QStringLiteral("ESIT_KONUM")};
        // Sealed apart from the list: the password change seals it again through DiaryRecovery (the test below).
        const QStringList sealedApart{QStringLiteral("KURTARMA")};
        QStringList sealed;
        for (const SealedTable& table : DiarySchema::kSealedTables)
            sealed << QString::fromLatin1(table.name);
        const QStringList tables = tablesOf(diary);
        for (const QString& table : tables)
            QVERIFY2(plain.contains(table) || sealed.contains(table) || sealedApart.contains(table),
                     qPrintable(table + QStringLiteral(" is neither plain nor in DiarySchema::kSealedTables")));
        for (const QString& table : sealed)
            QVERIFY2(tables.contains(table), qPrintable(table + QStringLiteral(" is listed but never created")));
    }

    // The password change seals every text of every listed table again: none of them stays as it was.
    void passwordChange_resealsEveryListedTable() {
        TestDiary diary;
        const DiaryKeyPtr key = diary.setPassword(QStringLiteral("eski"));
        const DiaryDatabase db = diary.database();
        db.addEntry("07.05.2006", "14:05:09", *key, "kayıt");
        db.writeSealedDraft(Vault::Kodla(*key, "taslak", kDraftPlace));
        db.writeSealedPersonalWords(Vault::Kodla(*key, "Korvanis", kPersonalWordsPlace));
        DiarySettings::write(db, *key, QStringLiteral("KILIT_DAKIKA"), QStringLiteral("3"));
        {
            SqliteConnection connection(diary.databasePath());
            OlderKeys::add(connection, *key, *DiaryKey::random());
            SqliteStatement name(connection, "INSERT INTO ESIT_AD (KURULUM, VERI) VALUES ('ab', ?)");
            name.bind(1, Vault::Kodla(*key, "dizüstü", {0, "ab", "", SealedKind::InstallationName}));
            name.run();
            SqliteStatement words(connection, "INSERT INTO ESIT_SOZLUK (id, VERI) VALUES (1, ?)");
            words.bind(1, Vault::Kodla(*key, "Korvanis", kSyncedWordsPlace));
            words.run();
        }
        DiaryRecovery(diary.databasePath()).makeKey(*key);
        const auto recoveryRow = [&] {
            SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
            SqliteStatement query(connection, "SELECT ACIK, ANAHTAR FROM KURTARMA");
            if (!query.step())
                return QList<QByteArray>{};
            return QList<QByteArray>{query.blob(0), query.blob(1)};
        };
        const auto blobs = [&](const char* table) {
            SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
            SqliteStatement query(connection, QByteArray("SELECT VERI FROM ").append(table).constData());
            QList<QByteArray> all;
            while (query.step())
                all << query.blob(0);
            return all;
        };
        QMap<QString, QList<QByteArray>> before;
        for (const SealedTable& table : DiarySchema::kSealedTables) {
            before[table.name] = blobs(table.name);
            QVERIFY2(!before[table.name].isEmpty(), table.name);
        }
        const QList<QByteArray> recoveryBefore = recoveryRow();
        db.changePassword(*key, QStringLiteral("yeni"));
        const QList<QByteArray> recoveryAfter = recoveryRow();
        QCOMPARE(recoveryBefore.size(), 2);
        QCOMPARE(recoveryAfter.size(), 2);
        QVERIFY(recoveryAfter[0] != recoveryBefore[0] && recoveryAfter[1] != recoveryBefore[1]);
        for (const SealedTable& table : DiarySchema::kSealedTables) {
            const QList<QByteArray> after = blobs(table.name);
            QCOMPARE(after.size(), before[table.name].size());
            for (const QByteArray& blob : after)
                QVERIFY2(!before[table.name].contains(blob), table.name);
        }
    }
};

QTEST_GUILESS_MAIN(TestDiarySchema)
#include "tst_DiarySchema.moc"
