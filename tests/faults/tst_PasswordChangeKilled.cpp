// SPDX-License-Identifier: GPL-3.0-or-later
// A password change killed at random moments: the diary always opens with exactly one of the two passwords, and
// every entry reads back exactly with the key that password gives.
#include "DiaryDatabase.h"
#include "Failure.h"
#include "TestDiary.h"
#include "TestRandom.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

namespace {
constexpr int kEntries = 2000;
constexpr int kKills = 12;
constexpr int kChildTimeoutMs = 120000;
const QString kOld = QStringLiteral("eski şifre");
const QString kNew = QStringLiteral("yeni şifre");

// The text repeats one to seven times: index 0 gives one copy, index 6 seven and index 7 one
// again. The index inside it makes an entry that reads back as another one show up as changed.
QString textOf(int index) {
    return QStringLiteral("Kayıt %1: çığ düştü, ÿ ve 😀 ile ").arg(index).repeated(1 + index % 7);
}

// A diary of kEntries entries under kOld, written in one transaction so that it is made quickly.
void fillDiary(const TestDiary& diary) {
    // The key is not handed back: after this only the password record leads to it, as in a real
    // diary. The minimum cost keeps the many record openings of this test quick.
    const DiaryKeyPtr key = DiaryKey::random();
    diary.database().addPasswordRecord(
        Vault::createPasswordRecord(kOld, *key, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory}));
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(diary.databasePath()).constData(), &db) == SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    for (int index = 0; index < kEntries; ++index) {
        // The text is sealed together with its place, and problemsIn() opens it with the place
        // read from the row. Number, date and time bound below therefore have to equal these, and
        // entry number N holds textOf(N - 1).
        const EntryPlace place{index + 1, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};
        const QByteArray sealed = Vault::Kodla(*key, textOf(index), place);
        sqlite3_bind_int64(insert, 1, place.number);
        sqlite3_bind_text(insert, 2, "07.05.2006", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, "14:05:09", -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the blob, as `sealed` is destroyed at the end of each
        // pass; the literals above live on and need no copy.
        sqlite3_bind_blob(insert, 4, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // Finalized before the close, since sqlite3_close refuses a connection that still has open
    // statements.
    sqlite3_finalize(insert);
    QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// What is wrong with the diary after the kill, or nothing; `changed` tells which password opened it.
QString problemsIn(const DiaryDatabase& database, bool& changed) {
    const QByteArray record = database.firstPasswordRecord();
    const DiaryKeyPtr withOld = Vault::openPasswordRecord(record, kOld);
    const DiaryKeyPtr withNew = Vault::openPasswordRecord(record, kNew);
    // Equal means both passwords open the record or neither does; either breaks the promise of
    // exactly one password.
    if (bool(withOld) == bool(withNew))
        return withOld ? QStringLiteral("both passwords open the diary") : QStringLiteral("no password opens it");
    changed = bool(withNew);
    const DiaryKey& key = withOld ? *withOld : *withNew;
    const std::vector<EntrySummary> entries = database.listEntries();
    if (entries.size() != size_t(kEntries))
        return QStringLiteral("%1 entries instead of %2").arg(entries.size()).arg(kEntries);
    // Reads every entry with the one key found. A change stopped halfway that left some entries
    // under another key would be caught here, even though the record opens and the count is right.
    for (const EntrySummary& summary : entries) {
        const Entry entry = database.fetchEntry(summary.number);
        try {
            if (Vault::coz(key, entry.sealedText, entry.place()) != textOf(int(entry.number - 1)))
                return QStringLiteral("entry %1 reads back changed").arg(entry.number);
        } catch (const Failure& failure) {
            return QStringLiteral("entry %1: %2").arg(entry.number).arg(failure.description());
        }
    }
    return {};
}
} // namespace

class TestPasswordChangeKilled final : public QObject {
    Q_OBJECT
private slots:
    void passwordChangeKilledAtRandomMoments_leavesExactlyOnePassword() {
        const TestDiary original;
        fillDiary(original);
        // Filled once and copied for each run, so every change starts from the same diary under
        // the old password, whatever the previous kill left.
        const QByteArray originalBytes = original.fileBytes();
        TestRandom random;

        qint64 changeMs = 0;
        int changedCount = 0;
        for (int run = 0; run <= kKills; ++run) {
            const TestDiary diary;
            QFile copy(diary.databasePath());
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(copy.write(originalBytes), originalBytes.size());
            copy.close();

            QProcess child;
            child.start(QStringLiteral(PASSWORD_CHANGE_CHILD), {diary.folder(), kOld, kNew});
            QVERIFY(child.waitForStarted(kChildTimeoutMs));
            // The clock starts once the child reports "sealing", which leaves its start-up out of
            // the measured time. The loop also ends when the child exits, so a child that fails
            // early does not hang the test.
            while (!child.readAllStandardOutput().contains("sealing") && child.state() == QProcess::Running)
                child.waitForReadyRead(kChildTimeoutMs);
            QElapsedTimer sealing;
            sealing.start();
            if (run == 0) {
                // The first run is not killed: it measures how long a whole change takes.
                QVERIFY(child.waitForFinished(kChildTimeoutMs));
                QCOMPARE(child.exitCode(), 0);
                changeMs = sealing.elapsed();
            } else {
                // The bound reaches a quarter beyond the measured time, so some kills may come
                // after the change is complete. With 400 ms measured it is 400 + 100 + 1 = 501;
                // the added 1 keeps it above zero.
                QTest::qSleep(int(random.below(changeMs + changeMs / 4 + 1)));
                child.kill();
                // The child has to be gone before the diary is opened, or the check could run
                // while it still writes.
                QVERIFY(child.waitForFinished(kChildTimeoutMs));
            }

            bool changed = false;
            const QString problem = problemsIn(diary.database(), changed);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("run %1: %2").arg(run).arg(problem)));
            // Run 0 was not killed, so the new password must open its diary. For a killed run
            // either password is accepted.
            QVERIFY(run != 0 || changed);
            changedCount += changed ? 1 : 0;
        }
        // The total is kKills + 1 = 13, as the count includes the unkilled first run.
        qInfo("%d of %d changes complete after the kill; a whole change took %lld ms", changedCount, kKills + 1,
              changeMs);
    }
};

QTEST_MAIN(TestPasswordChangeKilled)
#include "tst_PasswordChangeKilled.moc"
