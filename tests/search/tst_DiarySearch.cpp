// SPDX-License-Identifier: GPL-3.0-or-later
// A search through a whole diary: every entry opened and matched, the latest first; entries that do not open are
// counted and never shown; progress; cancelling.
#include "DiarySearch.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "SearchTestDiary.h"
#include "TestDiary.h"

#include <QtTest>

namespace {
struct Progress {
    qint64 done;
    qint64 total;
    bool operator==(const Progress&) const = default;
};

// Keeps what the search reports; can cancel the search at its first hit.
class Recorder final : public SearchListener {
public:
    void found(const SearchHit& hit) override {
        hits.push_back(hit);
        if (cancelAtFirstHit)
            cancel = true;
    }
    void progressed(qint64 done, qint64 total) override { progress.push_back({done, total}); }

    QList<qint64> numbers() const {
        QList<qint64> found;
        for (const SearchHit& hit : hits)
            found << hit.number;
        return found;
    }

    std::vector<SearchHit> hits;
    std::vector<Progress> progress;
    std::atomic<bool> cancel = false;
    bool cancelAtFirstHit = false;
};

SearchTally search(const TestDiary& diary, const DiaryKey& key, const QString& typed, Recorder& recorder) {
    TextMatcher matcher(typed);
    return DiarySearch::run(diary.database(), key, matcher, recorder.cancel, recorder);
}
} // namespace

class TestDiarySearch final : public QObject {
    Q_OBJECT
private slots:
    void emptyDiary_findsNothing_andSaysSo() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        Recorder recorder;
        const SearchTally tally = search(diary, *key, QStringLiteral("güneş"), recorder);
        QCOMPARE(tally.searched, 0);
        QCOMPARE(tally.found, 0);
        QCOMPARE(tally.unopened, 0);
        QVERIFY(!tally.cancelled);
        QVERIFY(recorder.hits.empty());
        QCOMPARE(recorder.progress, (std::vector<Progress>{{0, 0}}));
    }

    void matches_comeLatestFirst_withTheirDateTimeAndExcerpt() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const DiaryDatabase database = diary.database();
        const qint64 first = database.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), *key,
                                               QStringLiteral("Sabah GÜNEŞ doğdu.\nÇay içtim."));
        database.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("09:00:00"), *key, QStringLiteral("Yağmur"));
        const qint64 third = database.addEntry(QStringLiteral("03.06.2006"), QStringLiteral("10:30:00"), *key,
                                               QStringLiteral("Güneşli bir gün"));
        Recorder recorder;
        const SearchTally tally = search(diary, *key, QStringLiteral("gunes"), recorder);
        QCOMPARE(recorder.numbers(), (QList<qint64>{third, first}));
        QCOMPARE(recorder.hits[0].date, QStringLiteral("03.06.2006"));
        QCOMPARE(recorder.hits[0].time, QStringLiteral("10:30:00"));
        QCOMPARE(recorder.hits[0].excerpt, QStringLiteral("Güneşli bir gün"));
        QCOMPARE(recorder.hits[1].excerpt, QStringLiteral("Sabah GÜNEŞ doğdu. Çay içtim."));
        QCOMPARE(tally.searched, 3);
        QCOMPARE(tally.found, 2);
        QCOMPARE(tally.unopened, 0);
    }

    void entryThatDoesNotOpen_isCountedAndNeverShown_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("another key") << "another key";
        QTest::newRow("moved to another date") << "moved";
        QTest::newRow("empty text") << "empty";
    }

    void entryThatDoesNotOpen_isCountedAndNeverShown() {
        QFETCH(QString, damage);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const DiaryDatabase database = diary.database();
        const QString secret = QStringLiteral("gizli güneş");
        const qint64 good = database.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), *key, secret);
        const qint64 bad = database.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("08:00:00"), *key, secret);
        const QString where = QStringLiteral(" WHERE SAY = %1").arg(bad);
        if (damage == QLatin1String("garbage"))
            diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'00112233445566778899'") + where);
        else if (damage == QLatin1String("another key"))
            diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'%1'")
                              .arg(QString::fromLatin1(
                                  Vault::Kodla(*DiaryKey::random(), secret,
                                               {bad, QStringLiteral("02.06.2006"), QStringLiteral("08:00:00")})
                                      .toHex())) +
                          where);
        else if (damage == QLatin1String("moved"))
            diary.execute(QStringLiteral("UPDATE HAYAT SET TARIH = '03.06.2006'") + where);
        else
            diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x''") + where);

        Recorder recorder;
        const SearchTally tally = search(diary, *key, QStringLiteral("güneş"), recorder);
        QCOMPARE(recorder.numbers(), QList<qint64>{good});
        QCOMPARE(tally.searched, 2);
        QCOMPARE(tally.found, 1);
        QCOMPARE(tally.unopened, 1);
    }

    void progress_isReportedInSteps_andAtTheEnd() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const int count = int(2 * DiarySearch::kProgressStep + 7);
        SearchTestDiary::addEntries(diary.databasePath(), *key, count, [](int) { return QStringLiteral("metin"); });
        Recorder recorder;
        search(diary, *key, QStringLiteral("yok"), recorder);
        const qint64 step = DiarySearch::kProgressStep;
        QCOMPARE(recorder.progress, (std::vector<Progress>{{step, count}, {2 * step, count}, {count, count}}));
    }

    void progress_countsTheNumbersOfDeletedEntriesAsPassed() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const qint64 step = DiarySearch::kProgressStep;
        const int count = int(3 * step);
        const qint64 first =
            SearchTestDiary::addEntries(diary.databasePath(), *key, count, [](int) { return QStringLiteral("metin"); });
        // 299 entries gone among the newer ones, below the 201 newest.
        const DiaryDatabase database = diary.database();
        for (qint64 number = first + 1000; number < first + 1299; ++number)
            database.deleteEntry(number);
        Recorder recorder;
        const SearchTally tally = search(diary, *key, QStringLiteral("yok"), recorder);
        QCOMPARE(tally.searched, count - 299);
        // Every step of entries looked at has passed the free numbers as well; the end is the whole span.
        QCOMPARE(recorder.progress,
                 (std::vector<Progress>{{step + 299, count}, {2 * step + 299, count}, {count, count}}));
    }

    void cancelled_stopsBeforeTheNextEntry() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        SearchTestDiary::addEntries(diary.databasePath(), *key, 1200, [](int) { return QStringLiteral("güneş"); });
        Recorder recorder;
        recorder.cancelAtFirstHit = true;
        const SearchTally tally = search(diary, *key, QStringLiteral("güneş"), recorder);
        QVERIFY(tally.cancelled);
        QCOMPARE(tally.searched, 1);
        QCOMPARE(recorder.hits.size(), std::size_t(1));
        // A cancelled search does not claim to have reached the end.
        QVERIFY(recorder.progress.empty());
    }

    void everyEntryOfALargeDiary_isLookedAtOnce() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        // More entries than one batch of the walk, and a match in every hundredth.
        const int count = 1234;
        const qint64 first = SearchTestDiary::addEntries(diary.databasePath(), *key, count, [](int i) {
            return i % 100 == 0 ? QStringLiteral("Bugün IRMAK kenarı %1").arg(i) : QStringLiteral("sıradan gün");
        });
        Recorder recorder;
        const SearchTally tally = search(diary, *key, QStringLiteral("ırmak"), recorder);
        QList<qint64> expected;
        for (int i = count - 1; i >= 0; --i)
            if (i % 100 == 0)
                expected << first + i;
        QCOMPARE(recorder.numbers(), expected);
        QCOMPARE(tally.searched, count);
    }

    void missingDiary_isAFailure() {
        TestDiary diary(false);
        const DiaryKeyPtr key = DiaryKey::random();
        Recorder recorder;
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, search(diary, *key, QStringLiteral("güneş"), recorder));
        QVERIFY(!QFile::exists(diary.databasePath()));
    }
};

QTEST_GUILESS_MAIN(TestDiarySearch)
#include "tst_DiarySearch.moc"
