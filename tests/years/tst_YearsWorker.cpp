// SPDX-License-Identifier: GPL-3.0-or-later
// The build of the index of the years off the user interface thread: it delivers the index and the count of entries
// that did not open; a cancelled or replaced build delivers nothing; a failure is reported; nothing it computes is
// written to the diary's folder.
#include "YearsWorker.h"

#include "DiaryDatabase.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <map>

namespace {
// A diary of three entries under `key` and one sealed under another key.
DiaryKeyPtr fillDiary(const TestDiary& diary) {
    const DiaryKeyPtr key = DiaryKey::random();
    const DiaryDatabase database = diary.database();
    database.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), *key, QStringLiteral("#Zümrütyeşili"));
    database.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("08:00:00"), *key, QStringLiteral("iki söz"));
    database.addEntry(QStringLiteral("bugün"), QStringLiteral("08:00:00"), *key, QStringLiteral("#zümrütyeşili"));
    database.addEntry(QStringLiteral("03.06.2006"), QStringLiteral("08:00:00"), *DiaryKey::random(),
                      QStringLiteral("#başka"));
    return key;
}

// Every file of the folder, by name, with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        files[info.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

std::shared_ptr<YearsIndex> indexOf(const QSignalSpy& built, qsizetype at = 0) {
    return built.at(at).at(0).value<std::shared_ptr<YearsIndex>>();
}
} // namespace

class TestYearsWorker final : public QObject {
    Q_OBJECT
private slots:
    void build_deliversTheIndexAndTheUnopenedCount() {
        TestDiary diary;
        const DiaryKeyPtr key = fillDiary(diary);
        YearsWorker worker;
        QSignalSpy built(&worker, &YearsWorker::built);
        worker.start(diary.databasePath(), key);
        QVERIFY(worker.isRunning());
        QVERIFY(built.wait());
        QVERIFY(!worker.isRunning());
        QCOMPARE(built.at(0).at(1).value<qint64>(), 1);
        const std::shared_ptr<YearsIndex> index = indexOf(built);
        QCOMPARE(index->entryCount(), 3);
        QCOMPARE(index->tag(QStringLiteral("zümrütyeşili")),
                 (TagSummary{QStringLiteral("zümrütyeşili"), QStringLiteral("Zümrütyeşili"), 2}));
        QVERIFY(!index->tag(QStringLiteral("başka")));
        QCOMPARE(index->undatedEntries().size(), std::size_t(1));
    }

    void cancelledBuild_deliversNothing() {
        TestDiary diary;
        const DiaryKeyPtr key = fillDiary(diary);
        YearsWorker worker;
        QSignalSpy built(&worker, &YearsWorker::built);
        QSignalSpy failed(&worker, &YearsWorker::failed);
        {
            // While the diary is locked the build waits in the store, and is cancelled there.
            SqliteConnection lock(diary.databasePath());
            SqliteStatement(lock, "BEGIN EXCLUSIVE").run();
            worker.start(diary.databasePath(), key);
            worker.cancel();
            QVERIFY(!worker.isRunning());
            SqliteStatement(lock, "ROLLBACK").run();
        }
        // Once no build is left to end, no late index of the cancelled one can come.
        QTRY_VERIFY(!worker.hasThreadLeft());
        QCOMPARE(built.count(), 0);
        QCOMPARE(failed.count(), 0);
        // The worker builds again afterwards.
        worker.start(diary.databasePath(), key);
        QVERIFY(built.wait());
        QCOMPARE(indexOf(built)->entryCount(), 3);
    }

    void replacedBuild_deliversOnlyTheLatest() {
        TestDiary first;
        TestDiary second;
        const DiaryKeyPtr firstKey = fillDiary(first);
        const DiaryKeyPtr secondKey = DiaryKey::random();
        second.database().addEntry(QStringLiteral("05.06.2006"), QStringLiteral("08:00:00"), *secondKey,
                                   QStringLiteral("#tek"));
        YearsWorker worker;
        QSignalSpy built(&worker, &YearsWorker::built);
        worker.start(first.databasePath(), firstKey);
        worker.start(second.databasePath(), secondKey);
        QVERIFY(built.wait());
        QTRY_VERIFY(!worker.hasThreadLeft());
        QCOMPARE(built.count(), 1);
        QCOMPARE(indexOf(built)->entryCount(), 1);
        QVERIFY(indexOf(built)->tag(QStringLiteral("tek")));
    }

    void missingDiary_isReportedAsAFailure() {
        TestDiary diary(false);
        YearsWorker worker;
        QSignalSpy built(&worker, &YearsWorker::built);
        QSignalSpy failed(&worker, &YearsWorker::failed);
        worker.start(diary.databasePath(), DiaryKey::random());
        QVERIFY(failed.wait());
        QCOMPARE(failed.at(0).at(0).toInt(), int(FailureNumber::kSqliteCantOpen));
        QVERIFY(!worker.isRunning());
        QCOMPARE(built.count(), 0);
    }

    void build_writesNothingToTheDiaryFolder() {
        TestDiary diary;
        const DiaryKeyPtr key = fillDiary(diary);
        const std::map<QString, QByteArray> before = filesOf(diary.folder());
        QVERIFY(before.contains(QStringLiteral("DATA.MDB")));
        {
            YearsWorker worker;
            QSignalSpy built(&worker, &YearsWorker::built);
            worker.start(diary.databasePath(), key);
            QVERIFY(built.wait());
            QVERIFY(indexOf(built)->tag(QStringLiteral("zümrütyeşili")));
        }
        // The same files with the same bytes: no -journal or -wal came, DATA.MDB did not change.
        QVERIFY(filesOf(diary.folder()) == before);
        for (const auto& [name, bytes] : filesOf(diary.folder()))
            QVERIFY2(!bytes.contains(QByteArrayLiteral("yeşili")), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestYearsWorker)
#include "tst_YearsWorker.moc"
