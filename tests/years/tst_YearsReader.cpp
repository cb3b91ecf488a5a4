// SPDX-License-Identifier: GPL-3.0-or-later
// Building the index of the years from a diary file: every entry opened with the diary key; an entry that does not
// open is counted and left out; a cancelled build gives nothing; a failure of the store is not an empty index.
#include "YearsReader.h"

#include "DiaryDatabase.h"
#include "ExpectFailure.h"
#include "TestDiary.h"

#include <QtTest>

// Seals entries into a temporary diary through DiaryDatabase, runs YearsReader::read on it in the
// calling thread and checks the YearsBuild that comes back. The tests share no state: their
// diaries, keys and cancel flags are local, so they can run in any order. One test damages a
// stored row after sealing, another compares the result with a YearsIndex filled by hand, and the
// last two cover the ways a read ends without an index.
class TestYearsReader final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row. The strings are compared literally there, so a changed one would leave the entry
    // undamaged.
    void entryThatDoesNotOpen_isCountedAndLeftOut_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("another key") << "another key";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("moved to another date") << "moved";
    }

    void entryThatDoesNotOpen_isCountedAndLeftOut() {
        QFETCH(QString, damage);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const DiaryDatabase database = diary.database();
        const qint64 good = database.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), *key,
                                              QStringLiteral("#yaz geldi"));
        const bool anotherKey = damage == QLatin1String("another key");
        // The temporary random key lives until addEntry returns, and nothing keeps it, so the
        // entry cannot be opened afterwards.
        const qint64 bad = database.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("08:00:00"),
                                             anotherKey ? *DiaryKey::random() : *key, QStringLiteral("#kış geldi"));
        // The row is changed behind the store's back, after sealing. Moving only the date is
        // enough to stop the entry opening, as the sealed text is bound to its place.
        if (damage == QLatin1String("garbage"))
            diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'00112233' WHERE SAY = %1").arg(bad));
        else if (damage == QLatin1String("moved"))
            diary.execute(QStringLiteral("UPDATE HAYAT SET TARIH = '03.06.2006' WHERE SAY = %1").arg(bad));

        const std::atomic<bool> cancel = false;
        const std::optional<YearsBuild> build = YearsReader::read(database, *key, cancel);
        QVERIFY(build);
        QCOMPARE(build->unopened, 1);
        QCOMPARE(build->index->entryCount(), 1);
        QVERIFY(build->index->contains(good));
        QVERIFY(!build->index->contains(bad));
        QCOMPARE(build->index->entriesTagged(QStringLiteral("yaz")), std::vector<qint64>{good});
        QVERIFY(build->index->entriesTagged(QStringLiteral("kış")).empty());
        // The tag counts as a word: "#yaz geldi" gives 2, and the left-out entry would have made
        // it 4.
        QCOMPARE(build->index->totalWords(), 2);
    }

    void everyEntry_isIndexedAsAFreshIndexOfItsTexts() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const DiaryDatabase database = diary.database();
        // An empty text still counts as an entry, and "bugün" is no date, so the last entry must
        // land among the undated ones.
        const QStringList texts{"#İzmir'de güneş", "", "Yağmur \U0001D400 #İZMİR", "\uFEFFtarihsiz #not"};
        const QStringList dates{"01.06.2006", "01.06.2006", "29.02.2008", "bugün"};
        YearsIndex expected;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const qint64 number = database.addEntry(dates[i], QStringLiteral("08:00:00"), *key, texts[i]);
            expected.add(number, dates[i], QStringLiteral("08:00:00"), texts[i]);
        }
        const std::atomic<bool> cancel = false;
        const std::optional<YearsBuild> build = YearsReader::read(database, *key, cancel);
        QVERIFY(build);
        QCOMPARE(build->unopened, 0);
        QCOMPARE(build->index->entryCount(), 4);
        QCOMPARE(build->index->tags(), expected.tags());
        QCOMPARE(build->index->daysBetween(QDate(2000, 1, 1), QDate(2010, 1, 1)),
                 expected.daysBetween(QDate(2000, 1, 1), QDate(2010, 1, 1)));
        QCOMPARE(build->index->undatedEntries(), expected.undatedEntries());
        QCOMPARE(build->index->totalWords(), expected.totalWords());
        // By hand 2 + 0 + 3 + 2, so a counting error shared by both indexes still shows.
        QCOMPARE(build->index->totalWords(), 7);
    }

    void cancelled_givesNothing() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        diary.database().addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), *key, QStringLiteral("a"));
        const std::atomic<bool> cancel = true;
        QVERIFY(!YearsReader::read(diary.database(), *key, cancel));
    }

    void missingDiary_isAFailure() {
        TestDiary diary(false);
        const DiaryKeyPtr key = DiaryKey::random();
        const std::atomic<bool> cancel = false;
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, YearsReader::read(diary.database(), *key, cancel));
    }
};

QTEST_GUILESS_MAIN(TestYearsReader)
#include "tst_YearsReader.moc"
