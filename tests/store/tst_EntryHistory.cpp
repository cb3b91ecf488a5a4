// SPDX-License-Identifier: GPL-3.0-or-later
// Editing an entry keeps its number and the version it replaced, sealed for that entry and version, newest first;
// deleting the entry takes its history with it, zeroed; the password change and the backup carry history too.
#include "EntryHistory.h"

#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QtTest>

namespace {
const QString kDate = QStringLiteral("07.05.2006");
const QString kTime = QStringLiteral("14:05:09");

QByteArray historyBlob(const TestDiary& diary, qint64 entry, const char* column) {
    SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
    SqliteStatement row(connection, QByteArray("SELECT ").append(column).append(" FROM GECMIS WHERE SAY = ?"));
    row.bind(1, entry);
    return row.step() ? row.blob(0) : QByteArray();
}

QString currentText(const TestDiary& diary, const DiaryKey& key, qint64 entry) {
    const Entry row = diary.database().fetchEntry(entry);
    return Vault::coz(key, row.sealedText, row.place());
}

VersionHead headOf(const TestDiary& diary, qint64 entry) {
    SqliteConnection connection(diary.databasePath(), SqliteConnection::Mode::ReadOnly);
    return EntryHistory::currentVersion(connection, entry);
}

EntryVersion versionWith(const QByteArray& id, quint64 counter, const QByteArray& replaces, const QString& text) {
    EntryVersion version;
    version.id = id;
    version.counter = counter;
    version.replaces = replaces;
    version.date = kDate;
    version.time = kTime;
    version.text = text;
    version.replacedAt = QStringLiteral("08.05.2006 09:00:00");
    version.computer = QStringLiteral("masaüstü");
    return version;
}
} // namespace

class TestEntryHistory final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        diary_ = std::make_unique<TestDiary>();
        key_ = diary_->setPassword(QStringLiteral("şifre"));
        entry_ = diary_->database().addEntry(kDate, kTime, *key_, QStringLiteral("ilk hâli"));
    }

    // Two edits: the row keeps its number and shows the last text; the two earlier versions are listed newest
    // first, each with its text, date, time, counter, parents and where it was replaced.
    void edits_keepTheNumber_andListEarlierVersionsNewestFirst() {
        const EntryHistory history(diary_->databasePath());
        const EditResult first = history.edit(*key_, entry_, QString(), QString(), "ikinci", "dizüstü");
        const EditResult second = history.edit(*key_, entry_, "08.05.2006", "09:10:11", "üçüncü 😀", "masaüstü",
                                               QDateTime(QDate(2006, 5, 9), QTime(10, 11, 12)));
        QCOMPARE(diary_->count("HAYAT"), 1);
        QCOMPARE(currentText(*diary_, *key_, entry_), QStringLiteral("üçüncü 😀"));
        QCOMPARE(diary_->database().fetchEntry(entry_).date, QStringLiteral("08.05.2006"));
        QCOMPARE(first.replaced.id, EntryHistory::firstVersionId());
        QCOMPARE(first.current.counter, quint64(1));
        QCOMPARE(second.current.counter, quint64(2));
        QCOMPARE(second.current.replaces, first.current.id);
        QCOMPARE(headOf(*diary_, entry_).id, second.current.id);

        const std::vector<EntryVersion> versions = history.versions(*key_, entry_);
        QCOMPARE(history.countVersions(entry_), qint64(2));
        QCOMPARE(versions.size(), std::size_t(2));
        QCOMPARE(versions[0].text, QStringLiteral("ikinci"));
        QCOMPARE(versions[0].id, first.current.id);
        QCOMPARE(versions[0].replaces, EntryHistory::firstVersionId());
        QCOMPARE(versions[0].computer, QStringLiteral("masaüstü"));
        QCOMPARE(versions[0].replacedAt, QStringLiteral("09.05.2006 10:11:12"));
        QCOMPARE(versions[1].text, QStringLiteral("ilk hâli"));
        QCOMPARE(versions[1].id, EntryHistory::firstVersionId());
        QCOMPARE(versions[1].date, kDate);
        QCOMPARE(versions[1].time, kTime);
        QCOMPARE(versions[1].computer, QStringLiteral("dizüstü"));
        QVERIFY(QDateTime::fromString(versions[1].replacedAt, "dd.MM.yyyy HH:mm:ss").isValid());
        QVERIFY(versions[0].sequence > versions[1].sequence);
        QVERIFY(!versions[0].damaged && !versions[1].damaged);
    }

    // Entries are edited apart: the first versions of two entries share the zero id and both are kept.
    void firstVersionsOfTwoEntries_areBothKept() {
        const qint64 other = diary_->database().addEntry(kDate, kTime, *key_, "öteki");
        const EntryHistory history(diary_->databasePath());
        history.edit(*key_, entry_, {}, {}, "a", "pc");
        history.edit(*key_, other, {}, {}, "b", "pc");
        QCOMPARE(history.versions(*key_, entry_).at(0).text, QStringLiteral("ilk hâli"));
        QCOMPARE(history.versions(*key_, other).at(0).text, QStringLiteral("öteki"));
    }

    // An entry deleted meanwhile, or one whose text does not open, is not edited and nothing changes.
    void editThatCannotBeMade_changesNothing_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("number");
        QTest::newRow("entry deleted") << true << FailureNumber::kNoEntryNumber;
        QTest::newRow("text damaged") << false << FailureNumber::kDamagedText;
    }
    void editThatCannotBeMade_changesNothing() {
        QFETCH(bool, deleted);
        QFETCH(int, number);
        if (deleted)
            diary_->database().deleteEntry(entry_);
        else
            diary_->execute(QStringLiteral("UPDATE HAYAT SET VERI = x'00112233' WHERE SAY = %1").arg(entry_));
        const QByteArray before = diary_->fileBytes();
        EXPECT_FAILURE(number, EntryHistory(diary_->databasePath()).edit(*key_, entry_, {}, {}, "yeni", "pc"));
        QCOMPARE(diary_->fileBytes(), before);
    }

    // Someone with the file moves a version to another entry's history, into HAYAT as an entry, onto another
    // version's row or changes its plain counter: it does not open there, and it is listed as damaged, not dropped.
    void movedOrChangedVersion_isListedAsDamaged_data() {
        QTest::addColumn<QString>("tamper");
        QTest::newRow("to another entry") << QStringLiteral("UPDATE GECMIS SET SAY = %2 WHERE SAY = %1");
        QTest::newRow("counter changed") << QStringLiteral("UPDATE GECMIS SET SAYAC = 7 WHERE SAY = %1");
        QTest::newRow("parents changed") << QStringLiteral("UPDATE GECMIS SET ONCEKI = randomblob(16) WHERE SAY = %1");
        QTest::newRow("id changed") << QStringLiteral("UPDATE GECMIS SET KIMLIK = randomblob(16) WHERE SAY = %1");
    }
    void movedOrChangedVersion_isListedAsDamaged() {
        QFETCH(QString, tamper);
        const qint64 other = diary_->database().addEntry(kDate, kTime, *key_, "öteki");
        const EntryHistory history(diary_->databasePath());
        history.edit(*key_, entry_, {}, {}, "ikinci", "pc");
        history.edit(*key_, entry_, {}, {}, "üçüncü", "pc");
        const qint64 holder = tamper.contains("%2") ? other : entry_;
        diary_->execute(tamper.replace("%1", QString::number(entry_)).replace("%2", QString::number(other)));
        const std::vector<EntryVersion> versions = history.versions(*key_, holder);
        QCOMPARE(versions.size(), std::size_t(2));
        for (const EntryVersion& version : versions) {
            QVERIFY(version.damaged);
            QVERIFY(version.text.isEmpty());
        }
    }

    void versionCopiedIntoTheEntry_doesNotOpenAsTheEntry() {
        EntryHistory(diary_->databasePath()).edit(*key_, entry_, kDate, kTime, "ikinci", "pc");
        const QByteArray sealed = historyBlob(*diary_, entry_, "VERI");
        diary_->execute(QStringLiteral("UPDATE HAYAT SET VERI = x'%1' WHERE SAY = %2")
                            .arg(QString::fromLatin1(sealed.toHex()))
                            .arg(entry_));
        EXPECT_FAILURE(Vault::kDamagedText, currentText(*diary_, *key_, entry_));
    }

    // Deleting an entry deletes its history and its current version's row, and zeroes their bytes in the file; the
    // history of another entry stays.
    void deletingAnEntry_deletesItsHistory_zeroed() {
        const qint64 other = diary_->database().addEntry(kDate, kTime, *key_, "öteki");
        const EntryHistory history(diary_->databasePath());
        history.edit(*key_, entry_, {}, {}, "ikinci", "pc");
        history.edit(*key_, other, {}, {}, "ötekinin ikincisi", "pc");
        const QByteArray sealed = historyBlob(*diary_, entry_, "VERI");
        QVERIFY(diary_->fileBytes().contains(sealed));
        diary_->database().deleteEntry(entry_);
        QCOMPARE(history.countVersions(entry_), qint64(0));
        QCOMPARE(diary_->count("SURUM"), 1);
        QCOMPARE(history.versions(*key_, other).size(), std::size_t(1));
        const QByteArray file = diary_->fileBytes();
        for (qsizetype at = 0; at + 16 <= sealed.size(); at += 16)
            QVERIFY2(!file.contains(sealed.mid(at, 16)), "a piece of the deleted version is left in the file");
    }

    // The password change seals every version again: each opens under the new key, none under the old.
    void passwordChange_resealsEveryVersion() {
        const EntryHistory history(diary_->databasePath());
        for (const char* text : {"iki", "üç", "dört"})
            history.edit(*key_, entry_, {}, {}, text, "pc");
        const DiaryKeyPtr newKey = diary_->database().changePassword(*key_, QStringLiteral("yeni şifre"));
        QStringList texts;
        for (const EntryVersion& version : history.versions(*newKey, entry_)) {
            QVERIFY(!version.damaged);
            texts << version.text;
        }
        QCOMPARE(texts, QStringList({"üç", "iki", "ilk hâli"}));
        for (const EntryVersion& version : history.versions(*key_, entry_))
            QVERIFY(version.damaged);
    }

    // A backup is a copy of the whole file: the restored diary lists the versions it had, and the entry's current
    // text is the one of the backup's time.
    void restoredBackup_listsTheVersions() {
        const EntryHistory history(diary_->databasePath());
        history.edit(*key_, entry_, {}, {}, "ikinci", "pc");
        DiaryFiles::takeBackup(diary_->folder());
        history.edit(*key_, entry_, {}, {}, "üçüncü", "pc");
        diary_->database().deleteEntry(entry_);
        DiaryFiles::restoreBackup(diary_->folder());
        QCOMPARE(currentText(*diary_, *key_, entry_), QStringLiteral("ikinci"));
        QCOMPARE(history.versions(*key_, entry_).at(0).text, QStringLiteral("ilk hâli"));
    }

    // An older diary (before history) reads as holding none, and reading leaves the file as it was.
    void olderDiary_readsAsHavingNoHistory_unchanged() {
        const QByteArray before = diary_->fileBytes();
        const EntryHistory history(diary_->databasePath());
        QCOMPARE(history.countVersions(entry_), qint64(0));
        QVERIFY(history.versions(*key_, entry_).empty());
        SqliteConnection connection(diary_->databasePath(), SqliteConnection::Mode::ReadOnly);
        QCOMPARE(EntryHistory::currentVersion(connection, entry_).id, EntryHistory::firstVersionId());
        QVERIFY(EntryHistory::hasVersion(connection, entry_, EntryHistory::firstVersionId()));
        QVERIFY(!EntryHistory::hasVersion(connection, EntryHistory::firstVersionId()));
        QCOMPARE(diary_->fileBytes(), before);
    }

    // Sync's forms: a received version becomes current with its own id, the one it replaces goes to history; a
    // concurrent one that lost is kept as history only; either applied twice is kept once, and the current one is
    // never kept as an earlier one too.
    void receivedVersions_becomeCurrentOrHistory_once() {
        const QByteArray a(16, 'a');
        const QByteArray b(16, 'b');
        SqliteConnection connection(diary_->databasePath());
        SqliteTransaction transaction(connection);
        const EntryVersion received = versionWith(a, 1, EntryHistory::firstVersionId(), "gelen");
        EntryVersion lost = versionWith(b, 1, EntryHistory::firstVersionId(), "kaybeden");
        lost.concurrent = true;
        for (int time = 0; time < 2; ++time) {
            EntryHistory::replaceCurrent(connection, *key_, entry_, received, "dizüstü", "08.05.2006 09:00:00");
            EntryHistory::addToHistory(connection, *key_, entry_, lost);
            EntryHistory::addToHistory(connection, *key_, entry_, received);
        }
        const VersionHead head = EntryHistory::currentVersion(connection, entry_);
        QCOMPARE(head.id, a);
        QVERIFY(EntryHistory::hasVersion(connection, a));
        QVERIFY(EntryHistory::hasVersion(connection, entry_, b));
        QVERIFY(EntryHistory::hasVersion(connection, entry_, EntryHistory::firstVersionId()));
        QVERIFY(!EntryHistory::hasVersion(connection, QByteArray(16, 'c')));
        transaction.commit();
        const std::vector<EntryVersion> versions = EntryHistory(diary_->databasePath()).versions(*key_, entry_);
        QCOMPARE(versions.size(), std::size_t(2));
        QCOMPARE(versions[0].text, QStringLiteral("kaybeden"));
        QVERIFY(versions[0].concurrent);
        QCOMPARE(versions[1].text, QStringLiteral("ilk hâli"));
        QVERIFY(!versions[1].concurrent);
        QCOMPARE(currentText(*diary_, *key_, entry_), QStringLiteral("gelen"));
    }

    // A version of the history that becomes current again is no longer listed as an earlier one.
    void versionMadeCurrentAgain_leavesTheHistory() {
        const QByteArray a(16, 'a');
        SqliteConnection connection(diary_->databasePath());
        EntryHistory::addToHistory(connection, *key_, entry_, versionWith(a, 1, EntryHistory::firstVersionId(), "x"));
        EntryHistory::replaceCurrent(connection, *key_, entry_, versionWith(a, 1, EntryHistory::firstVersionId(), "x"),
                                     "pc", "08.05.2006 09:00:00");
        const std::vector<EntryVersion> versions = EntryHistory(diary_->databasePath()).versions(*key_, entry_);
        QCOMPARE(versions.size(), std::size_t(1));
        QCOMPARE(versions[0].id, EntryHistory::firstVersionId());
    }

    // Ids a received record may carry that no version can have are refused, and nothing is written.
    void malformedVersion_isRefused_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<quint64>("counter");
        QTest::addColumn<QByteArray>("replaces");
        QTest::newRow("short id") << QByteArray(15, 'a') << quint64(1) << QByteArray(16, '\0');
        QTest::newRow("zero id made current") << QByteArray(16, '\0') << quint64(0) << QByteArray();
        QTest::newRow("parents not whole ids") << QByteArray(16, 'a') << quint64(1) << QByteArray(17, '\0');
    }
    void malformedVersion_isRefused() {
        QFETCH(QByteArray, id);
        QFETCH(quint64, counter);
        QFETCH(QByteArray, replaces);
        const QByteArray before = diary_->fileBytes();
        SqliteConnection connection(diary_->databasePath());
        EXPECT_FAILURE(FailureNumber::kDamagedRecord,
                       EntryHistory::replaceCurrent(connection, *key_, entry_, versionWith(id, counter, replaces, "x"),
                                                    "pc", "08.05.2006 09:00:00"));
        QCOMPARE(diary_->fileBytes(), before);
    }

private:
    std::unique_ptr<TestDiary> diary_;
    DiaryKeyPtr key_;
    qint64 entry_ = 0;
};

QTEST_GUILESS_MAIN(TestEntryHistory)
#include "tst_EntryHistory.moc"
