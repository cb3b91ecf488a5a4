// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDatabase.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "PermissionBits.h"
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

// Checks the diary's storage layer on real SQLite files. Each test makes its own TestDiary, acts
// through DiaryDatabase, and then looks at the result through the same interface, by direct SQL or
// in the raw bytes of the file. The tests pin which failure number belongs to which state, that
// entries keep their number, place and text, and that a write which fails leaves the old content.
// Some rows are written by raw SQL on purpose, to reach states the normal calls would not produce.
class TestDiaryDatabase final : public QObject {
    Q_OBJECT
private slots:
    // TestDiary(false) leaves the file out. SQLite by default creates a file it does not find, and
    // an empty diary would then hide the loss of the real one, so the last check looks for the
    // file itself.
    void missingFile_isFailure_andNoFileIsCreated() {
        TestDiary diary(false);
        try {
            diary.database().listEntries();
            QFAIL("a missing DATA.MDB must not open");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kSqliteCantOpen);
            QVERIFY(failure.description().contains(QStringLiteral("DATA.MDB")));
        }
        QVERIFY(!QFile::exists(diary.databasePath()));
    }

    // SQLite reads the header only when a statement first needs it, so opening such a file can
    // succeed. probe() has to touch the content to notice that 4096 bytes of 'x' are no database.
    void foreignFile_isFailure() {
        TestDiary diary(false);
        QFile file(diary.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        try {
            diary.database().probe();
            QFAIL("a foreign file must not open as the diary");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kSqliteNotADatabase);
        }
        EXPECT_FAILURE(FailureNumber::kSqliteNotADatabase, DiaryDatabase::verifyDiaryFile(diary.databasePath()));
    }

    // An empty table is an ordinary answer for the has, list and stamp calls, but a failure for
    // the two that need a row. In particular, rewriting must not turn into adding a first record.
    void emptyTables_readAsEmpty() {
        TestDiary diary;
        QVERIFY(!diary.database().hasPasswordRecord());
        QVERIFY(diary.database().listEntries().empty());
        QVERIFY(!diary.database().firstBackupStamp().has_value());
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, diary.database().firstPasswordRecord());
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, diary.database().rewriteFirstPasswordRecord("x"));
    }

    // The first record is the one in the lowest remaining row: once row 1 is deleted, "second"
    // takes its place.
    void passwordRecords_onlyTheFirstIsReadAndRewritten() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        db.addPasswordRecord("first");
        db.addPasswordRecord("second");
        QVERIFY(db.hasPasswordRecord());
        QCOMPARE(db.firstPasswordRecord(), QByteArray("first"));
        db.rewriteFirstPasswordRecord("rewritten");
        QCOMPARE(db.firstPasswordRecord(), QByteArray("rewritten"));
        QCOMPARE(diary.count("Admin"), 2);
        diary.execute("DELETE FROM Admin WHERE rowid = 1");
        QCOMPARE(db.firstPasswordRecord(), QByteArray("second"));
    }

    // A row holding NULL still counts as a record, so hasPasswordRecord() is true while reading it
    // fails. The number differs from the one for an empty table.
    void nullPassword_isFailure() {
        TestDiary diary;
        diary.execute("INSERT INTO Admin (pass) VALUES (NULL)");
        QVERIFY(diary.database().hasPasswordRecord());
        EXPECT_FAILURE(FailureNumber::kNullValue, diary.database().firstPasswordRecord());
    }

    void entries_roundTripExactly_andGetNewNumbers() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        const DiaryKeyPtr key = DiaryKey::random();
        // Put into the SQL text, this would close the string and drop the table; it comes back
        // unchanged only if it is bound as a value.
        const QString hostileDate = QStringLiteral("'; DROP TABLE HAYAT; --");
        // Starts with a null character and has another in the middle, which would cut the text
        // short wherever it was treated as a C string. The last character takes two UTF-16 units.
        const QString text = QString(QStringLiteral("\0metin ÿ") + QChar(0) + QStringLiteral("😀"));
        const qint64 first = db.addEntry(hostileDate, QStringLiteral("14:05:09"), *key, text);
        // Wildcards of LIKE and a backslash, which must be kept as plain characters.
        const qint64 second = db.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("%_\\"), *key, QString());
        QVERIFY(second > first);

        const Entry entry = db.fetchEntry(first);
        QCOMPARE(entry.number, first);
        QCOMPARE(entry.date, hostileDate);
        QCOMPARE(entry.time, QStringLiteral("14:05:09"));
        QCOMPARE(Vault::coz(*key, entry.sealedText, entry.place()), text);
        const Entry empty = db.fetchEntry(second);
        QCOMPARE(empty.time, QStringLiteral("%_\\"));
        QCOMPARE(Vault::coz(*key, empty.sealedText, empty.place()), QString());

        const std::vector<EntrySummary> list = db.listEntries();
        QCOMPARE(list.size(), 2u);
        QCOMPARE(list[0].number, first);
        QCOMPARE(list[0].date, hostileDate);
        QCOMPARE(list[1].number, second);

        // Many at once: in the order asked, a number with no entry left out.
        const std::vector<Entry> many = db.fetchEntries({second, second + 1, first});
        QCOMPARE(many.size(), 2u);
        QCOMPARE(many[0].number, second);
        QCOMPARE(many[0].time, QStringLiteral("%_\\"));
        QCOMPARE(many[1].number, first);
        QCOMPARE(many[1].date, hostileDate);
        QCOMPARE(Vault::coz(*key, many[1].sealedText, many[1].place()), text);
    }

    // The rows are chosen to catch a listing that wrongly carries over the date of the row before.
    // Comparing lengths alone would take "17.05.2006" for "07.05.2006", and comparing only the
    // beginning would take "7.5.20066" for "7.5.2006".
    void listEntries_givesEachEntryItsOwnDate_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("one day thrice") << QStringList{"07.05.2006", "07.05.2006", "07.05.2006"};
        QTest::newRow("days alternating") << QStringList{"07.05.2006", "08.05.2006", "07.05.2006", "08.05.2006"};
        QTest::newRow("same length, other day") << QStringList{"07.05.2006", "07.05.2006", "17.05.2006"};
        QTest::newRow("one is the start of the next") << QStringList{"7.5.2006", "7.5.20066", "7.5.2006"};
        QTest::newRow("empty between") << QStringList{"", "07.05.2006", "", ""};
        QTest::newRow("Turkish letters") << QStringList{"bugün", "bugün", "dün"};
    }

    void listEntries_givesEachEntryItsOwnDate() {
        QFETCH(QStringList, dates);
        TestDiary diary;
        // The text is not sealed at all; listing must work without opening any text.
        for (const QString& date : dates)
            TestDiary::insertRawEntry(diary.databasePath(), date, QStringLiteral("12:00:00"), QByteArray("x"));
        QStringList listed;
        for (const EntrySummary& entry : diary.database().listEntries())
            listed << entry.date;
        QCOMPARE(listed, dates);
    }

    // More entries than one batch of the walk reads, so that its reused places meet texts of other lengths.
    void walkEntries_givesEachEntryItsOwnPlaceAndText_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("three entries a day") << QStringList{"07.05.2006", "07.05.2006", "07.05.2006", "08.05.2006"};
        QTest::newRow("same length, other day") << QStringList{"07.05.2006", "17.05.2006"};
        QTest::newRow("one is the start of the next") << QStringList{"7.5.2006", "7.5.20066"};
        QTest::newRow("Turkish letters") << QStringList{"dun", "dün", "dün", "dun"};
    }

    // Both walks are compared as whole lists, so a missing, repeated or misplaced entry fails as
    // surely as a wrong date or text.
    void walkEntries_givesEachEntryItsOwnPlaceAndText() {
        QFETCH(QStringList, dates);
        constexpr int kEntries = 1100;
        TestDiary diary;
        QStringList rows;
        QStringList expected;
        for (int i = 0; i < kEntries; ++i) {
            const QString date = dates[i % dates.size()];
            const QString time = QStringLiteral("%1:00:00").arg(i % 24, 2, 10, QLatin1Char('0'));
            // The length runs through 0, 50, up to 300 and starts again, so neighbours differ in
            // length. For i = 30 the entry has number 31, time 06:00:00 and 100 times the letter
            // 'e'.
            const QByteArray text(i % 7 * 50, char('a' + i % 26));
            rows << QStringLiteral("(%1, '%2', '%3', X'%4')")
                        .arg(i + 1)
                        .arg(date, time, QString::fromLatin1(text.toHex()));
            expected << QStringLiteral("%1 %2 %3 %4").arg(i + 1).arg(date, time, QString::fromLatin1(text));
        }
        // Inserted in one statement with explicit numbers, so that the numbers are known
        // beforehand and run from 1 to 1100.
        diary.execute(QStringLiteral("INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES ") + rows.join(u','));
        // Copies the entry into a string during the callback, as the walk uses its places again
        // for later rows.
        const auto walked = [](const Entry& entry) {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(entry.number)
                .arg(entry.date, entry.time, QString::fromLatin1(entry.sealedText));
        };
        QStringList oldestFirst;
        diary.database().walkEntriesOldestFirst([&](const Entry& entry) {
            oldestFirst << walked(entry);
            // True lets the walk go on; the comparison needs it to reach the last entry.
            return true;
        });
        QCOMPARE(oldestFirst, expected);
        QStringList newestFirst;
        diary.database().walkEntriesNewestFirst([&](const Entry& entry) {
            // Prepending turns the newest first order round, so the same expected list serves both
            // walks.
            newestFirst.prepend(walked(entry));
            return true;
        });
        QCOMPARE(newestFirst, expected);
    }

    // 112 ends in 12 and 120 begins with it, so a lookup by part of the number would find or
    // delete the wrong entry. Deleting 12 must leave exactly the other two.
    void numbers12And112_areDistinct() {
        TestDiary diary;
        diary.execute("INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES "
                      "(12, 'on iki', 'a', x'01'), (112, 'yüz on iki', 'b', x'02'), (120, 'yüz yirmi', 'c', x'03')");
        const DiaryDatabase db = diary.database();
        QCOMPARE(db.fetchEntry(12).date, QStringLiteral("on iki"));
        QCOMPARE(db.fetchEntry(112).date, QStringLiteral("yüz on iki"));
        db.deleteEntry(12);
        QCOMPARE(diary.count("HAYAT"), 2);
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, db.fetchEntry(12));
        QCOMPARE(db.fetchEntry(112).sealedText, QByteArray("\x02"));
    }

    // For SQL, a DELETE that matches no row is a success, so the failure has to come from the
    // storage layer. The entry deleted here had the highest number; a plain SQLite row id would
    // hand that number out again, which the last check rules out.
    void deletingAMissingEntry_isFailure_andNumbersAreNotReused() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        const DiaryKeyPtr key = DiaryKey::random();
        const qint64 number = db.addEntry("d", "t", *key, "v");
        db.deleteEntry(number);
        try {
            db.deleteEntry(number);
            QFAIL("deleting a missing entry must fail");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kNoCurrentRow);
        }
        QVERIFY(db.addEntry("d", "t", *key, "v") > number);
    }

    // A key change that fails at its last step, the password record, leaves every entry under the old key.
    void replaceDiaryKey_isAllOrNothing() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        const DiaryKeyPtr oldKey = DiaryKey::random();
        const qint64 number = db.addEntry("07.05.2006", "14:05:09", *oldKey, "metin");
        const QByteArray before = db.fetchEntry(number).sealedText;
        // Admin is empty, so there is no first record to rewrite and the change fails there.
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, db.replaceDiaryKey(*oldKey, *DiaryKey::random(), "kayıt"));
        // Comparing the sealed bytes shows that the entry was put back exactly, not merely that it
        // can still be read.
        QCOMPARE(db.fetchEntry(number).sealedText, before);
        QCOMPARE(diary.count("Admin"), 0);
    }

    // A restore needs a record a login can open: refused without one, and with a malformed one.
    void verifyRestorableDiary_asksForAWellFormedRecord_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("number");
        QTest::newRow("empty Admin") << QString() << FailureNumber::kNoCurrentRow;
        QTest::newRow("NULL record") << "INSERT INTO Admin (pass) VALUES (NULL)" << FailureNumber::kNullValue;
        QTest::newRow("malformed record")
            << "INSERT INTO Admin (pass) VALUES (x'54564b31')" << FailureNumber::kDamagedRecord;
    }
    void verifyRestorableDiary_asksForAWellFormedRecord() {
        QFETCH(QString, setUp);
        QFETCH(int, number);
        TestDiary diary;
        // No SQL means the diary is left as created, with an Admin table that has no row.
        if (!setUp.isEmpty())
            diary.execute(setUp);
        try {
            DiaryDatabase::verifyRestorableDiary(diary.databasePath());
            QFAIL("a diary without a well-formed record must not pass");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), number);
            // The message has to name the file that was refused.
            QVERIFY2(failure.description().contains(diary.databasePath()), qPrintable(failure.description()));
        }
        // The same file passes once its record is replaced, so the refusal was due to the record
        // and nothing else in the diary.
        diary.execute("DELETE FROM Admin");
        diary.setPassword("şifre");
        DiaryDatabase::verifyRestorableDiary(diary.databasePath());
    }

    // A deleted entry's sealed bytes are zeroed in the file, whatever the SQLite build's default.
    void deletedEntry_leavesNoBytesInTheFile() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        const DiaryKeyPtr key = DiaryKey::random();
        const qint64 kept = db.addEntry("07.05.2006", "14:05:09", *key, "kalan");
        // 8 characters repeated 50 times give a text of 400, long enough to search for a stretch
        // out of its middle.
        const qint64 deleted = db.addEntry("08.05.2006", "09:00:00", *key, QStringLiteral("silinen ").repeated(50));
        const QByteArray sealed = db.fetchEntry(deleted).sealedText;
        // Without this the search after the deletion would prove nothing, as the bytes might never
        // have been in the file in this form.
        QVERIFY(diary.fileBytes().contains(sealed));
        db.deleteEntry(deleted);
        // Looks for 64 bytes from offset 25 instead of the whole. SQLite reuses the first bytes of
        // a freed cell for its own bookkeeping, so a search for the whole could come up empty
        // while nearly all of it was still there.
        QVERIFY(!diary.fileBytes().contains(sealed.mid(1 + 24, 64)));
        QVERIFY(diary.fileBytes().contains(db.fetchEntry(kept).sealedText));
    }

    // The journal of a write is as private as the diary it belongs to, whatever the umask.
    void journal_isOwnerOnly() {
        TestDiary diary;
        QVERIFY(QFile::setPermissions(diary.databasePath(), QFile::ReadOwner | QFile::WriteOwner));
        // With 022 a file created as 0666 becomes 0644, readable by group and others. The journal
        // can then be private only if it takes its permissions from the diary file.
        const mode_t umaskBefore = ::umask(022);
        SqliteConnection connection(diary.databasePath());
        // Stays open to the end of the test, because SQLite normally removes the journal when the
        // transaction finishes.
        SqliteTransaction transaction(connection);
        // Beginning a transaction creates no journal yet; the first change does.
        SqliteStatement(connection, "INSERT INTO YEDEK (YTARIHI) VALUES ('07.05.2006 - 14:05:09')").run();
        ::umask(umaskBefore);
        const QFileInfo journal(diary.databasePath() + QStringLiteral("-journal"));
        QVERIFY(journal.exists());
        QCOMPARE(journal.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A later stamp is added behind the first and does not replace it as the one given back.
    void backupStamps_firstRowIsShown() {
        TestDiary diary;
        const DiaryDatabase db = diary.database();
        db.addBackupStamp(QStringLiteral("07.05.2006 - 14:05:09"));
        db.addBackupStamp(QStringLiteral("08.05.2006 - 10:00:00"));
        QCOMPARE(db.firstBackupStamp().value(), QStringLiteral("07.05.2006 - 14:05:09"));
    }

    // Acceptance shows in no Failure being thrown. Without YEDEK the file is still a sound SQLite
    // database, yet it is refused with the same number as a file that is none.
    void verifyDiaryFile_acceptsADiary_refusesOtherDatabases() {
        TestDiary diary;
        DiaryDatabase::verifyDiaryFile(diary.databasePath());
        diary.execute("DROP TABLE YEDEK");
        EXPECT_FAILURE(FailureNumber::kSqliteNotADatabase, DiaryDatabase::verifyDiaryFile(diary.databasePath()));
    }

    void readOnlyFile_refusesWrites() {
        TestDiary diary;
        QFile::setPermissions(diary.databasePath(), QFileDevice::ReadOwner);
        const PermissionBitsEnforced enforced;
        // Makes sure the permission bits really bind this process; if it could write anyway, the
        // refusal below would not be tested.
        QVERIFY(!canWrite(diary.databasePath()));
        // Reading must still work, so opening for a read may not ask for write access.
        QVERIFY(diary.database().listEntries().empty());
        EXPECT_FAILURE(FailureNumber::kSqliteReadOnly, diary.database().addEntry("d", "t", *DiaryKey::random(), "v"));
    }
};

QTEST_GUILESS_MAIN(TestDiaryDatabase)
#include "tst_DiaryDatabase.moc"
